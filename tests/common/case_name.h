#pragma once
// Names for the cases of parameterised tests. Without a name a case is listed
// by its index, and without a PrintTo gtest shows a parameter as its raw
// bytes, which change from run to run (and ctest takes them into the test's
// name). So every case table gives its parameter type a PrintTo and
// instantiates with one of these generators: names of letters, digits and
// underscores, stable from run to run. gtest stops on a name used twice.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// The case's own `name` field.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

// A printed text as a test name: "-" reads "minus", "." and "+" are dropped
// from numbers ("0.5" gives "0_5"), any other run of characters a name may not
// hold becomes one underscore.
inline std::string NameFromText(const std::string& text) {
    std::string name;
    const auto separate = [&name] {
        if (!name.empty() && name.back() != '_') name += '_';
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digitNext =
            i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (c == '-' && digitNext) {
            separate();
            name += "minus";
        } else if (c == '.' && digitNext && !name.empty() &&
                   std::isdigit(static_cast<unsigned char>(name.back()))) {
            name += '_';
        } else if (c != '+') {
            separate();
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "_" : name;
}

// What gtest prints for the parameter (its PrintTo), as a name (see
// NameFromText), after an optional prefix that says what a bare number is:
// PrintedName{"frames"} names the parameter 9 "frames_9".
struct PrintedName {
    const char* prefix = nullptr;

    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        const std::string printed = testing::PrintToString(info.param);
        return NameFromText(prefix ? std::string(prefix) + " " + printed : printed);
    }
};
