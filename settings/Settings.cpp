#include "settings/Settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

#include "base/DisplayPath.h"
#include "platform/os/Directories.h"
#include "platform/os/WholeFile.h"

namespace quarnel {
namespace {

// A settings file is a few lines; anything much larger is not one.
constexpr uint64_t MaxSettingsBytes = 64 * 1024;
// Each line the parser cannot read costs a parse of the file: past this many the file is
// garbled rather than mistyped, and is read no further.
constexpr int MaxParseFaults = 50;

class Reader {
  public:
    explicit Reader(std::vector<SettingsProblem>& skipped) : skipped_(skipped) {}

    void Skip(int line, const std::string& what) { Say(line, what + "; skipped"); }
    void Say(int line, const std::string& what) { skipped_.push_back({line, what}); }

    void Bool(const toml::node& node, std::string_view name, std::optional<bool>& to) {
        if (const auto value = node.value_exact<bool>())
            to = *value;
        else
            Skip(Line(node), "'" + std::string(name) + "' takes true or false");
    }

    void Scale(const toml::node& node, std::optional<bool>& integer) {
        const auto value = node.value_exact<std::string>();
        if (value && (*value == "fit" || *value == "integer"))
            integer = *value == "integer";
        else
            Skip(Line(node), "'scale' takes \"fit\" or \"integer\"");
    }

    void Keys(const toml::node& node, Settings& to) {
        const toml::table* table = node.as_table();
        if (!table) {
            Skip(Line(node), "'keys' is a table: [keys], then one line for each action");
            return;
        }
        for (const auto& [name, value] : *table) {
            const auto action = KeyActionFromName(name.str());
            if (!action) {
                Skip(Line(value), "no action is called " + QuotedToken(name.str()) +
                                      "; the actions are left, right, down, anticlockwise, "
                                      "clockwise, mute, pause and fullscreen");
                continue;
            }
            std::vector<KeyName> keys;
            const auto add = [&](const toml::node& key) {
                if (const auto text = key.value_exact<std::string>()) {
                    keys.push_back({*text, Line(key)});
                    return true;
                }
                return false;
            };
            bool understood = true;
            if (const toml::array* list = value.as_array()) {
                for (const toml::node& key : *list)
                    understood = add(key) && understood;
            } else {
                understood = add(value);
            }
            if (!understood) {
                Skip(Line(value), "'" + std::string(name.str()) +
                                      "' takes key names in quotes, as [\"Left\", \"H\"]");
                continue;
            }
            to.keys[*action] = std::move(keys);
        }
    }

    void Interpret(const toml::table& table, Settings& to) {
        for (const auto& [key, value] : table) {
            const std::string_view name = key.str();
            if (name == "window")
                Bool(value, name, to.window);
            else if (name == "marks")
                Bool(value, name, to.marks);
            else if (name == "mute")
                Bool(value, name, to.mute);
            else if (name == "scale")
                Scale(value, to.integerScale);
            else if (name == "keys")
                Keys(value, to);
            else
                Skip(Line(value), "no setting is called " + QuotedToken(name));
        }
    }

    static int Line(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

  private:
    std::vector<SettingsProblem>& skipped_;
};

// The code point of the well-formed UTF-8 sequence at the start of `text`, and its length;
// nothing for a byte that begins none.
std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, cp = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, cp = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, cp = lead & 0x07;
    else
        return std::nullopt;
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        cp = cp << 6 | (byte(i) & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return std::pair{cp, length};
}

// The string of many lines a line of the file begins in, if any.
enum class OpenString : uint8_t { None, Basic, Literal };

// The line with every character beyond ASCII written as a TOML escape: the same text within
// double quotes, and outside them in comments or where TOML allows no such character anyway.
// toml++ 3.3 misreads some such characters where it looks for blanks, which it is then never
// given. An escape means nothing within single quotes, so such a string is given as the same
// text within double quotes. `open` is the string the line begins in, and then the one it
// ends in. Nothing for a line that is not UTF-8.
std::optional<std::string> Escaped(std::string_view line, OpenString& open) {
    enum class In : uint8_t { Nothing, Basic, Literal, ManyBasic, ManyLiteral, Comment };
    In in = open == OpenString::Basic     ? In::ManyBasic
            : open == OpenString::Literal ? In::ManyLiteral
                                          : In::Nothing;
    const auto run = [&](std::size_t i, char quote) {
        std::size_t n = 0;
        while (i + n < line.size() && line[i + n] == quote)
            ++n;
        return n;
    };
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const auto decoded = DecodeUtf8(line.substr(i));
            if (!decoded) return std::nullopt;
            char escape[12];
            const auto cp = static_cast<unsigned long>(decoded->first);
            std::snprintf(escape, sizeof escape, cp > 0xFFFF ? "\\U%08lX" : "\\u%04lX", cp);
            out += escape;
            i += decoded->second;
            continue;
        }
        std::size_t quotes = 0;
        switch (in) {
            case In::Nothing:
                if (c == '#') in = In::Comment;
                if (c != '"' && c != '\'') break;
                quotes = run(i, c) >= 3 ? 3 : 1;
                out.append(quotes, '"');
                i += quotes;
                if (c == '"')
                    in = quotes == 3 ? In::ManyBasic : In::Basic;
                else
                    in = quotes == 3 ? In::ManyLiteral : In::Literal;
                continue;
            case In::Basic:
            case In::ManyBasic:
                // An escape's second character is never the string's end.
                if (c == '\\' && i + 1 < line.size() &&
                    static_cast<unsigned char>(line[i + 1]) < 0x80) {
                    out += line.substr(i, 2);
                    i += 2;
                    continue;
                }
                if (c != '"') break;
                // Up to two quotes may stand just within the closing three.
                quotes = in == In::Basic ? 1 : run(i, c);
                out.append(quotes, '"');
                i += quotes;
                if (in == In::Basic || quotes >= 3) in = In::Nothing;
                continue;
            case In::Literal:
            case In::ManyLiteral: {
                // Within double quotes these would be an escape or the string's end.
                if (c == '\\' || c == '"') {
                    out += '\\';
                    break;
                }
                if (c != '\'') break;
                // Up to two quotes may stand just within the closing three.
                quotes = in == In::Literal ? 1 : run(i, c);
                i += quotes;
                const std::size_t closing = in == In::Literal ? 1 : quotes >= 3 ? 3 : 0;
                out.append(quotes - closing, '\'');
                out.append(closing, '"');
                if (closing > 0) in = In::Nothing;
                continue;
            }
            case In::Comment:
                break;
        }
        out += c;
        ++i;
    }
    open = in == In::ManyBasic     ? OpenString::Basic
           : in == In::ManyLiteral ? OpenString::Literal
                                   : OpenString::None;
    return out;
}

}  // namespace

std::vector<std::string> DescribeProblems(std::string_view file,
                                          std::vector<SettingsProblem> problems) {
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
    std::vector<std::string> lines;
    lines.reserve(problems.size());
    const std::string shown = DisplayPath(file);
    for (const SettingsProblem& p : problems)
        lines.push_back(shown + (p.line > 0 ? ":" + std::to_string(p.line) : "") + ": " + p.what);
    return lines;
}

Settings ParseSettings(std::string_view text, std::vector<SettingsProblem>& skipped) {
    Reader reader(skipped);
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The lines given to the parser; the others are given as empty ones.
    std::vector<bool> taken(lines.size(), true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        OpenString any = OpenString::None;
        if (!Escaped(lines[i], any)) {
            reader.Skip(static_cast<int>(i + 1), "not UTF-8 text");
            taken[i] = false;
        }
    }
    // Made again after each line dropped, since a string that line began no longer goes on.
    const auto work = [&] {
        std::string out;
        OpenString open = OpenString::None;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) out += '\n';
            if (const auto escaped = taken[i] ? Escaped(lines[i], open) : std::nullopt)
                out += *escaped;
        }
        return out;
    };
    const int count = static_cast<int>(lines.size());
    const auto blank = [&](int line) {
        return !taken[line - 1] ||
               lines[line - 1].find_first_not_of(" \t\r") == std::string_view::npos;
    };
    // The parser stops at the first fault; the line it names is dropped and the rest read
    // again, so that one bad line costs only itself.
    for (int faults = 0;; ++faults) {
        toml::parse_result parsed = toml::parse(work());
        if (parsed) {
            Settings settings;
            reader.Interpret(parsed.table(), settings);
            return settings;
        }
        const toml::parse_error& error = parsed.error();
        // The parser may quote the bytes it stumbled on: they are shown escaped.
        const std::string what = EscapedPath(error.description());
        const int named = std::clamp(static_cast<int>(error.source().begin.line), 1, count);
        // Where the fault shows only further on, as at the end of a list left open, the
        // nearest line before it that holds anything is the one skipped: each line is skipped
        // and said once.
        int line = named;
        while (line >= 1 && blank(line))
            --line;
        if (line < 1 || faults > MaxParseFaults) {
            reader.Say(named, what + "; nothing taken from the file");
            return {};
        }
        if (faults == MaxParseFaults) {
            reader.Say(line, "too many lines not understood; this one and the rest skipped");
            std::fill(taken.begin() + (line - 1), taken.end(), false);
            continue;
        }
        reader.Skip(line, what);
        taken[line - 1] = false;
    }
}

std::optional<std::filesystem::path> SettingsFilePath() {
    const auto dir = SettingsDirectory();
    if (!dir) return std::nullopt;
    return *dir / "quarnel" / "quarnel.toml";
}

Settings LoadSettings(const std::filesystem::path& file, std::vector<SettingsProblem>& skipped) {
    const auto text = ReadWholeFile(file, MaxSettingsBytes);
    if (text) return ParseSettings(*text, skipped);
    const WholeFileError& error = text.error();
    std::string why;
    switch (error.reason) {
        case WholeFileError::Reason::System:
            if (error.system == SystemError{ENOENT}) return {};
            why = error.system.Message();
            break;
        case WholeFileError::Reason::NotPlainFile:
            why = error.kind == FileKind::Directory ? "a directory, not a file"
                                                    : "not a regular file";
            break;
        case WholeFileError::Reason::TooLarge:
            why = "too large for a settings file (" + std::to_string(error.bytes) +
                  " bytes; at most " + std::to_string(MaxSettingsBytes) + ")";
            break;
    }
    skipped.push_back({0, why + "; no settings taken from it"});
    return {};
}

}  // namespace quarnel
