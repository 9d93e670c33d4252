/*
 * Turns the runs, levels and purchases of a BalanceRecords into CSV text and appends such text
 * back to one. Writing goes through Row, which joins a record's values with commas and leaves
 * quoting to CsvField. Reading goes through ReadTable: SplitCsv cuts the text into fields, the
 * header is compared with the column list, and a lambda per table takes the fields in order
 * through Parse. No files are touched here; errors come back as text.
 */
#include "commands/report/balance_tables.h"

#include <charconv>
#include <cstdint>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace {

// Writer and reader share these lists. The order of names has to match both the << chain that
// writes the table and the field() calls that read it, so a new column means a change in all three
// places.
constexpr std::string_view kRunColumns =
    "seed,run,levelReached,maxLevel,goldEarned,gold,expEarned,gameSeconds,frames,kills,"
    "runPurchases,permanentPurchases,timedOut";
constexpr std::string_view kLevelColumns =
    "seed,run,level,startSecond,seconds,kills,goldEarned,expEarned,heroHp";
constexpr std::string_view kPurchaseColumns =
    "seed,run,second,level,upgrade,side,levelBought,cost,balanceAfter";

// Shortest round-trip text, never touched by the locale (to_chars).
template <class T>
std::string Number(T value) {
    // 64 characters are more than a 64-bit integer (at most 20) or a shortest double (at most 24)
    // takes, so ec is not looked at. 12.0 comes out as 12.
    char buffer[64] = {};
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, static_cast<std::size_t>(end - buffer));
}

class Row {
public:
    template <class T>
    Row& operator<<(const T& value) {
        // The comma goes in front of a value once the row holds text, so the first column must not
        // be empty. All three tables begin with seed.
        if (!_text.empty()) _text += ',';
        if constexpr (std::is_same_v<T, bool>) {
            _text += value ? "true" : "false";
        } else if constexpr (std::is_convertible_v<T, std::string_view>) {
            _text += CsvField(value);
        } else {
            _text += Number(value);
        }
        return *this;
    }
    template <class T>
    Row& operator<<(const std::optional<T>& value) {
        if (value) return *this << *value;
        // The bare comma keeps the later columns in place: 7, no value, 9 gives 7,,9, which splits
        // into three fields again.
        _text += ',';
        return *this;
    }
    std::string Line() const { return _text + '\n'; }

private:
    std::string _text;
};

// --- reading ---

// Splits text into rows of fields; false, with the row, on a broken quote.
bool SplitCsv(std::string_view text, std::vector<std::vector<std::string>>& rows,
              std::string& error) {
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    // Tells whether the current row has begun. A line break resets it, so text that ends in one
    // gains no extra empty row, while a last row without one is still kept.
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        any = true;
        // A quote opens a quoted field only at its start; further in, it is kept as an ordinary
        // character.
        if (c == '"' && field.empty()) {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            any = false;
        } else {
            field += c;
        }
    }
    if (quoted) {
        error = fmt::format("row {}: a quoted field is not closed", rows.size() + 1);
        return false;
    }
    if (any || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return true;
}

template <class T>
bool Parse(const std::string& text, T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        out = text;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (text != "true" && text != "false") return false;
        out = text == "true";
        return true;
    } else {
        // from_chars stops at the first character it cannot use, so the end is checked too: 3.5
        // read into an int stops after the 3 and fails. Leading spaces and a plus sign fail as
        // well.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size() && !text.empty();
    }
}

template <class T>
bool Parse(const std::string& text, std::optional<T>& out) {
    if (text.empty()) {
        out.reset();
        return true;
    }
    T value{};
    if (!Parse(text, value)) return false;
    out = value;
    return true;
}

// Reads one table: its header must be columns; each row goes to read, which
// parses its fields in order through the field reader it is given.
template <class ReadRow>
std::string ReadTable(std::string_view text, std::string_view columns, ReadRow&& read) {
    std::vector<std::vector<std::string>> rows;
    std::string error;
    if (!SplitCsv(text, rows, error)) return error;
    std::string header;
    if (!rows.empty()) {
        for (const std::string& name : rows.front()) header += (header.empty() ? "" : ",") + name;
    }
    // Empty text has no rows, leaves header empty and ends here, so rows.front() below has a row
    // to look at.
    if (header != columns) return fmt::format("the header is not \"{}\"", columns);
    const std::size_t width = rows.front().size();
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string>& fields = rows[r];
        // Comes before read, because the field reader and the purchases lambda index into fields
        // with no check of their own.
        if (fields.size() != width)
            return fmt::format("row {}: {} fields, {} expected", r + 1, fields.size(), width);
        std::size_t next = 0;
        std::string bad;
        const auto field = [&fields, &next, &bad](auto& out) {
            // next moves on with each call, so a lambda has to call field once per column, in
            // column order.
            const std::size_t index = next++;
            if (bad.empty() && !Parse(fields[index], out)) bad = fields[index];
        };
        read(field, fields);
        if (!bad.empty()) return fmt::format("row {}: cannot read \"{}\"", r + 1, bad);
    }
    return {};
}

}  // namespace

// Quotes inside are doubled and the whole is wrapped: a,"b becomes "a,""b". SplitCsv undoes both.
std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string RunsCsv(const BalanceRecords& records) {
    std::string text = std::string(kRunColumns) + '\n';
    for (const RunRow& r : records.runs) {
        text += (Row() << r.seed << r.run << r.levelReached << r.maxLevel << r.goldEarned << r.gold
                       << r.expEarned << r.gameSeconds << r.frames << r.kills << r.runPurchases
                       << r.permanentPurchases << r.timedOut)
                    .Line();
    }
    return text;
}

std::string LevelsCsv(const BalanceRecords& records) {
    std::string text = std::string(kLevelColumns) + '\n';
    for (const LevelRow& r : records.levels) {
        text += (Row() << r.seed << r.run << r.level << r.startSecond << r.seconds << r.kills
                       << r.goldEarned << r.expEarned << r.heroHp)
                    .Line();
    }
    return text;
}

std::string PurchasesCsv(const BalanceRecords& records) {
    std::string text = std::string(kPurchaseColumns) + '\n';
    for (const PurchaseRow& r : records.purchases) {
        text += (Row() << r.seed << r.run << r.second << r.level << ToString(r.upgrade)
                       << (r.isPermanent ? "permanent" : "run") << r.levelBought << r.cost
                       << r.balanceAfter)
                    .Line();
    }
    return text;
}

// A row is appended before its fields are parsed, so after an error records still holds the rows
// read so far, the refused one included.
std::string ReadRunsCsv(std::string_view text, BalanceRecords& records) {
    return ReadTable(text, kRunColumns, [&records](auto& field, const auto&) {
        RunRow& r = records.runs.emplace_back();
        field(r.seed), field(r.run), field(r.levelReached), field(r.maxLevel), field(r.goldEarned);
        field(r.gold), field(r.expEarned), field(r.gameSeconds), field(r.frames), field(r.kills);
        field(r.runPurchases), field(r.permanentPurchases), field(r.timedOut);
    });
}

std::string ReadLevelsCsv(std::string_view text, BalanceRecords& records) {
    return ReadTable(text, kLevelColumns, [&records](auto& field, const auto&) {
        LevelRow& r = records.levels.emplace_back();
        field(r.seed), field(r.run), field(r.level), field(r.startSecond), field(r.seconds);
        field(r.kills), field(r.goldEarned), field(r.expEarned), field(r.heroHp);
    });
}

std::string ReadPurchasesCsv(std::string_view text, BalanceRecords& records) {
    // The lambda has no way to stop ReadTable, so a name it cannot place is kept here, the first
    // one only, and turned into an error once the table is through.
    std::string badName;
    std::string error =
        ReadTable(text, kPurchaseColumns, [&records, &badName](auto& field, const auto& fields) {
            PurchaseRow& r = records.purchases.emplace_back();
            field(r.seed), field(r.run), field(r.second), field(r.level);
            const auto* upgrade = kUpgradeTypeTable.FindName(fields[4]);
            if (upgrade) {
                r.upgrade = upgrade->value;
            } else if (badName.empty()) {
                badName = fields[4];
            }
            if (fields[5] != "permanent" && fields[5] != "run" && badName.empty())
                badName = fields[5];
            r.isPermanent = fields[5] == "permanent";
            // Columns 4 and 5 (counted from 0) were looked up directly, without moving the field
            // reader. Two throwaway reads take it from 4 to 6, where levelBought is.
            std::string skipped;
            field(skipped), field(skipped);
            field(r.levelBought), field(r.cost), field(r.balanceAfter);
        });
    if (error.empty() && !badName.empty())
        error = fmt::format("\"{}\" is neither an upgrade nor a side", badName);
    return error;
}
