/*
 * Turns the text of a play script into checked ScriptLine records, or into one error with its line
 * number. ParseScript cuts the text at line breaks, Tokenize splits a line into words and
 * remembers which were quoted, and ParseLine picks the command by the first word and fills in the
 * fields it uses. The parsing helpers report a problem as a text and success as an empty string or
 * a value. The first bad line drops what was read before it, so a caller gets a whole script or
 * none.
 */
#include "commands/script/script.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "commands/option_values.h"
#include "platform/ui/ui_canvas.h"

namespace {

// One word with its quotes and escapes already removed. The flag is all that is left of the
// quotes: 5 and "5" have the same text here, yet a comparison treats them differently.
struct Token {
    std::string text;
    bool quoted = false;
};

// Words split at blanks; a word starting with '#' starts a comment, and a
// word starting with '"' runs to its closing quote (\" and \\ inside), so
// a text with blanks or a '#' can be compared.
std::optional<std::vector<Token>> Tokenize(std::string_view line, std::string& error) {
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        // A carriage return counts as a blank, so Windows line ends leave no stray character on
        // the last word.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
            continue;
        }
        // This is tested only where a word begins, so a '#' inside a bare word stays part of it:
        // `click Coin#2 # note` gives the words click and Coin#2.
        if (c == '#') break;
        Token token;
        if (c == '"') {
            token.quoted = true;
            ++at;
            bool closed = false;
            while (at < line.size()) {
                const char q = line[at++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\\' && at < line.size() && (line[at] == '"' || line[at] == '\\')) {
                    token.text += line[at++];
                    continue;
                }
                token.text += q;
            }
            if (!closed) {
                error = "a quoted text has no closing quote";
                return std::nullopt;
            }
            // Without this test `"ab"cd` would quietly become two words. A comment after a quoted
            // text needs a blank before its '#' for the same reason.
            if (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') {
                error = "a quoted text must be followed by a blank";
                return std::nullopt;
            }
        } else {
            while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
                token.text += line[at++];
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::optional<CompareOp> ParseOp(std::string_view text) {
    if (text == "==") return CompareOp::Equal;
    if (text == "!=") return CompareOp::NotEqual;
    if (text == "<") return CompareOp::Less;
    if (text == "<=") return CompareOp::LessOrEqual;
    if (text == ">") return CompareOp::Greater;
    if (text == ">=") return CompareOp::GreaterOrEqual;
    return std::nullopt;
}

// A key of the state line: dot-separated parts, none empty.
bool IsKey(std::string_view key) {
    if (key.empty() || key.front() == '.' || key.back() == '.') return false;
    return key.find("..") == std::string_view::npos;
}

// A finite number within [min, max].
std::string ParseNumberIn(std::string_view text, double min, double max, double& out) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end has to be compared: "12px"
    // yields 12 but ends early and is refused. It also accepts "inf" and "nan"; isfinite must turn
    // them down here, since a NaN would pass both range comparisons below. out is written only on
    // success.
    if (text.empty() || end != text.data() + text.size() || ec != std::errc() ||
        !std::isfinite(value))
        return fmt::format("must be a number, got \"{}\"", text);
    if (value < min || value > max)
        return fmt::format("must be from {} to {}, got {}", min, max, text);
    out = value;
    return {};
}

// Reads one line's command into line; an error says what is wrong.
std::string ParseLine(const std::vector<Token>& words, ScriptLine& line) {
    // words must hold at least one word, which ParseScript ensures by skipping empty lines. After
    // an error line may be half filled, so it is stored only when the returned text is empty.
    const std::string& verb = words[0].text;
    const std::size_t args = words.size() - 1;
    // Returns the usage text when the number of arguments is outside min to max. It has to run
    // before a command reads words[1] and beyond.
    const auto count = [&](std::size_t min, std::size_t max, const char* usage) -> std::string {
        if (args < min || args > max) return fmt::format("{}: expected `{}`", verb, usage);
        return {};
    };
    std::string error;
    if (words[0].quoted) return fmt::format("a line starts with a command, not a quoted text");

    if (verb == "wait") {
        line.verb = ScriptVerb::Wait;
        if (!(error = count(1, 1, "wait SECONDS")).empty()) return error;
        error = ParsePositiveNumber(words[1].text, line.seconds);
        if (error.empty() && line.seconds > kMaxScriptSeconds)
            error = fmt::format("must be at most {}, got {}", kMaxScriptSeconds, words[1].text);
        return error.empty() ? error : "wait: SECONDS " + error;
    }
    if (verb == "frames") {
        line.verb = ScriptVerb::Frames;
        if (!(error = count(1, 1, "frames N")).empty()) return error;
        std::uint64_t frames = 0;
        error = ParseWholeNumber(words[1].text, 1, kMaxScriptFrames, frames);
        line.frames = static_cast<std::int64_t>(frames);
        return error.empty() ? error : "frames: N " + error;
    }
    if (verb == "until") {
        line.verb = ScriptVerb::Until;
        line.seconds = kDefaultUntilSeconds;
        if (args < 2)
            return "until: expected `until screen NAME`, `until level N` or "
                   "`until KEY OP VALUE`, each with an optional MAX_SECONDS";
        // Index of the word that would be MAX_SECONDS. As args is also the index of the last word,
        // args == limitAt means a limit is given and a larger args means surplus words: `until
        // level 5 30` has args 3 and limitAt 3, so words[3], the 30, is the limit. With fewer
        // words the default stays.
        std::size_t limitAt = 0;
        // A quoted first word goes to the state comparison below, so quotes allow a key that is
        // itself called screen or level.
        if (words[1].text == "screen" && !words[1].quoted) {
            line.until = UntilKind::Screen;
            line.name = words[2].text;
            bool known = false;
            for (const char* screen : kScriptScreens) known |= line.name == screen;
            if (!known)
                return fmt::format(
                    "until screen: unknown screen \"{}\" (menu, game, lose, settings or ad)",
                    line.name);
            limitAt = 3;
        } else if (words[1].text == "level" && !words[1].quoted) {
            line.until = UntilKind::Level;
            std::uint64_t level = 0;
            error = ParseWholeNumber(words[2].text, 1, kMaxScriptLevel, level);
            if (!error.empty()) return "until level: N " + error;
            line.level = static_cast<int>(level);
            limitAt = 3;
        } else {
            line.until = UntilKind::State;
            // The earlier test ensured only two arguments, while this form also reads words[3].
            if (args < 3) return "until: expected `until KEY OP VALUE [MAX_SECONDS]`";
            line.check.key = words[1].text;
            if (!IsKey(line.check.key))
                return fmt::format("until: \"{}\" is not a key of the state", line.check.key);
            const std::optional<CompareOp> op = ParseOp(words[2].text);
            if (!op)
                return fmt::format("until: unknown comparison \"{}\" (== != < <= > >=)",
                                   words[2].text);
            line.check.op = *op;
            line.check.value = ScriptValue{words[3].text, words[3].quoted};
            limitAt = 4;
        }
        if (args > limitAt) return "until: too many words after the condition";
        if (args == limitAt) {
            error = ParsePositiveNumber(words[limitAt].text, line.seconds);
            if (error.empty() && line.seconds > kMaxScriptSeconds)
                error = fmt::format("must be at most {}, got {}", kMaxScriptSeconds,
                                    words[limitAt].text);
            if (!error.empty()) return "until: MAX_SECONDS " + error;
        }
        return {};
    }
    if (verb == "click") {
        line.verb = ScriptVerb::Click;
        if (!(error = count(1, 1, "click NAME")).empty()) return error;
        line.name = words[1].text;
        if (line.name.front() == '/' || line.name.back() == '/' ||
            line.name.find("//") != std::string::npos)
            return fmt::format("click: \"{}\" is not an element name or path", line.name);
        return {};
    }
    if (verb == "tap") {
        line.verb = ScriptVerb::Tap;
        if (!(error = count(2, 2, "tap X Y")).empty()) return error;
        // The point stays in reference canvas units; ScriptRunner::Tap converts it to the screen.
        // Both ends of the range are allowed, so 0 and the full width or height pass.
        const platform::Vec2 size = platform::UiCanvas::kReferenceResolution;
        double x = 0.0;
        double y = 0.0;
        if (!(error = ParseNumberIn(words[1].text, 0.0, size.x, x)).empty())
            return "tap: X " + error;
        if (!(error = ParseNumberIn(words[2].text, 0.0, size.y, y)).empty())
            return "tap: Y " + error;
        line.point = platform::Vec2{static_cast<float>(x), static_cast<float>(y)};
        return {};
    }
    if (verb == "ad") {
        line.verb = ScriptVerb::Ad;
        if (!(error = count(1, 1, "ad complete|skip|fail")).empty()) return error;
        const std::string& how = words[1].text;
        if (how == "complete") {
            line.adOutcome = platform::LocalAdOutcome::Complete;
        } else if (how == "skip") {
            line.adOutcome = platform::LocalAdOutcome::Skip;
        } else if (how == "fail") {
            line.adOutcome = platform::LocalAdOutcome::Fail;
        } else {
            return fmt::format("ad: expected complete, skip or fail, got \"{}\"", how);
        }
        return {};
    }
    if (verb == "expect") {
        line.verb = ScriptVerb::Expect;
        // Tested before the general count so that `expect texts.AlertText == Level 2`, which has
        // four arguments, gets the hint about quotes and not just the usage.
        if (args > 3)
            return "expect: too many words; quote a text that holds blanks: "
                   "expect texts.AlertText == \"Level 2\"";
        if (!(error = count(3, 3, "expect KEY OP VALUE")).empty()) return error;
        line.check.key = words[1].text;
        if (!IsKey(line.check.key))
            return fmt::format("expect: \"{}\" is not a key of the state", line.check.key);
        const std::optional<CompareOp> op = ParseOp(words[2].text);
        if (!op)
            return fmt::format("expect: unknown comparison \"{}\" (== != < <= > >=)",
                               words[2].text);
        line.check.op = *op;
        line.check.value = ScriptValue{words[3].text, words[3].quoted};
        return {};
    }
    struct Bare {
        const char* word;
        ScriptVerb verb;
    };
    // Commands without arguments need only a word and a verb; a new one takes a row here and a
    // case in ScriptRunner::Run.
    static constexpr Bare kBare[] = {
        {"tap-coin", ScriptVerb::TapCoin},      {"background", ScriptVerb::Background},
        {"foreground", ScriptVerb::Foreground}, {"quit", ScriptVerb::Quit},
        {"state", ScriptVerb::State},
    };
    for (const Bare& bare : kBare) {
        if (verb != bare.word) continue;
        line.verb = bare.verb;
        return count(0, 0, bare.word);
    }
    return fmt::format("unknown command \"{}\"", verb);
}

}  // namespace

ParsedScript ParseScript(const std::string& text) {
    ParsedScript script;
    int number = 0;
    std::size_t start = 0;
    // With <= a text that is empty or ends in a line break gives one more, empty line, which is
    // skipped below. After the last line start becomes size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++number;
        const std::string_view raw(text.data() + start, end - start);
        start = end + 1;
        std::string error;
        const std::optional<std::vector<Token>> words = Tokenize(raw, error);
        // A failed Tokenize gives nullopt and must not pass for a blank line; its error is already
        // set, so ParseLine is left out and the error is reported below.
        if (words && words->empty()) continue;
        ScriptLine line;
        line.number = number;
        if (words) error = ParseLine(*words, line);
        if (!error.empty()) {
            script.error = std::move(error);
            script.errorLine = number;
            script.lines.clear();
            return script;
        }
        script.lines.push_back(std::move(line));
    }
    return script;
}

// Gives back the spellings that ParseOp accepts, so a message shows a comparison as the script
// wrote it.
const char* ToString(CompareOp op) {
    switch (op) {
        case CompareOp::Equal: return "==";
        case CompareOp::NotEqual: return "!=";
        case CompareOp::Less: return "<";
        case CompareOp::LessOrEqual: return "<=";
        case CompareOp::Greater: return ">";
        case CompareOp::GreaterOrEqual: return ">=";
    }
    return "?";
}
