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

// The line with every character beyond ASCII written as a TOML escape: the same text within
// double quotes, and outside them no character TOML allows anyway. toml++ 3.3 misreads some
// such characters where it looks for blanks, which it is then never given. Nothing for a line
// that is not UTF-8.
std::optional<std::string> Escaped(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        if (static_cast<unsigned char>(line[i]) < 0x80) {
            out += line[i++];
            continue;
        }
        const auto decoded = DecodeUtf8(line.substr(i));
        if (!decoded) return std::nullopt;
        char escape[12];
        const auto cp = static_cast<unsigned long>(decoded->first);
        std::snprintf(escape, sizeof escape, cp > 0xFFFF ? "\\U%08lX" : "\\u%04lX", cp);
        out += escape;
        i += decoded->second;
    }
    return out;
}

// The start of each line of `text`, and its end.
std::vector<std::size_t> LineStarts(std::string_view text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    starts.push_back(text.size() + 1);
    return starts;
}

}  // namespace

std::vector<std::string> DescribeProblems(std::string_view file,
                                          std::vector<SettingsProblem> problems) {
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
    std::vector<std::string> lines;
    const std::string shown = DisplayPath(file);
    for (const SettingsProblem& p : problems)
        lines.push_back(shown + (p.line > 0 ? ":" + std::to_string(p.line) : "") + ": " + p.what);
    return lines;
}

Settings ParseSettings(std::string_view text, std::vector<SettingsProblem>& skipped) {
    Reader reader(skipped);
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    std::string work;
    for (std::size_t start = 0, line = 1; start <= text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (const auto escaped = Escaped(text.substr(start, end - start)))
            work += *escaped;
        else
            reader.Skip(static_cast<int>(line), "not UTF-8 text");
        if (end < text.size()) work += '\n';
        start = end + 1;
    }
    const std::vector<std::size_t> starts = LineStarts(work);
    const int lines = static_cast<int>(starts.size()) - 1;
    const auto blank = [&](int line) {
        for (std::size_t i = starts[line - 1]; i + 1 < starts[line]; ++i)
            if (work[i] != ' ' && work[i] != '\t' && work[i] != '\r') return false;
        return true;
    };
    // The parser stops at the first fault; the line it names is blanked and the rest read
    // again, so that one bad line costs only itself.
    for (int faults = 0;; ++faults) {
        toml::parse_result parsed = toml::parse(work);
        if (parsed) {
            Settings settings;
            reader.Interpret(parsed.table(), settings);
            return settings;
        }
        const toml::parse_error& error = parsed.error();
        // The parser may quote the bytes it stumbled on: they are shown escaped.
        const std::string what = EscapedPath(error.description());
        const int named = std::clamp(static_cast<int>(error.source().begin.line), 1, lines);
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
            work.resize(starts[line - 1]);
            continue;
        }
        reader.Skip(line, what);
        for (std::size_t i = starts[line - 1]; i + 1 < starts[line]; ++i)
            work[i] = ' ';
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
