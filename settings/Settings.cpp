#include "settings/Settings.h"

#include <toml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "base/DisplayPath.h"
#include "platform/os/Directories.h"
#include "platform/os/WholeFile.h"

namespace quarnel {
namespace {

// A settings file is a few lines; anything much larger is not one.
constexpr uint64_t MaxSettingsBytes = 64 * 1024;
// Past this many lines not understood the file is garbled rather than mistyped, and is read
// no further.
constexpr int MaxParseFaults = 50;

// toml11's value, its tables in the order of their keys, so that what is said of one line is
// said in the same order each time.
using Value = toml::basic_value<toml::discard_comments, std::map, std::vector>;
using Table = Value::table_type;

int LineOf(const Value& value) {
    return static_cast<int>(value.location().line());
}

class Reader {
  public:
    explicit Reader(std::vector<SettingsProblem>& skipped) : skipped_(skipped) {}

    void Skip(int line, const std::string& what) { Say(line, what + "; skipped"); }
    void Say(int line, const std::string& what) { skipped_.push_back({line, what}); }
    std::size_t Count() const { return skipped_.size(); }

    // What an option's setting takes, as the player is told it.
    static std::string Takes(const Option& option) {
        const std::string name = "'" + std::string(option.setting) + "' takes ";
        if (!option.TakesValue()) return name + "true or false";
        if (!option.choices.empty()) return name + ChoicesText(option, "\"");
        return name + "a text in quotes";
    }
    static std::string KeysTake(std::string_view action) {
        return "'" + std::string(action) + "' takes key names in quotes, as [\"Left\", \"H\"]";
    }

    // An option's value, read as its row in the table says.
    void OptionValue(const Value& node, const Option& option, std::optional<std::string>& to) {
        // A choice of true or false is a TOML boolean in the file, as a flag's is.
        const bool boolean = !option.TakesValue() || option.choices == "true|false";
        if (boolean && node.is_boolean())
            to = node.as_boolean() ? "true" : "false";
        else if (option.TakesValue() && node.is_string() && IsChoice(option, node.as_string().str))
            to = node.as_string().str;
        else
            Skip(LineOf(node), Takes(option));
    }

    void Keys(const Value& node, Settings& to) {
        if (!node.is_table()) {
            Skip(LineOf(node), "'keys' is a table: [keys], then one line for each action");
            return;
        }
        for (const auto& [name, value] : node.as_table()) {
            const auto action = KeyActionFromName(name);
            if (!action) {
                Skip(LineOf(value), "no action is called " + QuotedToken(name) +
                                        "; the actions are left, right, down, anticlockwise, "
                                        "clockwise, mute, pause and fullscreen");
                continue;
            }
            std::vector<KeyName> keys;
            const auto add = [&](const Value& key) {
                if (!key.is_string()) return false;
                keys.push_back({key.as_string().str, LineOf(key)});
                return true;
            };
            bool understood = true;
            if (value.is_array()) {
                for (const Value& key : value.as_array())
                    understood = add(key) && understood;
            } else {
                understood = add(value);
            }
            if (!understood) {
                Skip(LineOf(value), KeysTake(name));
                continue;
            }
            to.keys[*action] = std::move(keys);
        }
    }

    void Interpret(const Table& table, Settings& to) {
        for (const auto& [name, value] : table) {
            if (const auto option = OptionOfSetting(name))
                OptionValue(value, OptionOf(*option), to.options[*option]);
            else if (name == "keys")
                Keys(value, to);
            else
                Skip(LineOf(value), "no setting is called " + QuotedToken(name));
        }
    }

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

bool IsUtf8(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        if (static_cast<unsigned char>(line[i]) < 0x80) {
            ++i;
        } else if (const auto decoded = DecodeUtf8(line.substr(i))) {
            i += decoded->second;
        } else {
            return false;
        }
    }
    return true;
}

// toml11's message as one line for a player: what is wrong, and what it found instead.
std::string Described(const std::string& message) {
    std::string what = message.substr(0, message.find('\n'));
    if (what.starts_with("[error] ")) what.erase(0, 8);
    if (what.starts_with("toml::")) what.erase(0, 6);
    // The name of the parser's own function is nothing to a player.
    if (const auto colon = what.find(": ");
        colon != std::string::npos &&
        what.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == colon)
        what.erase(0, colon + 2);
    if (const auto mark = message.find("^--- "); mark != std::string::npos) {
        const std::string found = message.substr(mark + 5, message.find('\n', mark) - mark - 5);
        if (found != "here") what += ": " + found;
    }
    return EscapedPath(what);
}

namespace lex = toml::detail;

// The file read once, statement by statement, with toml11's own parsers: a line it cannot read
// is said and skipped, and the reading goes on with the next line.
class FileReader {
  public:
    FileReader(std::string_view text, Reader& reader)
        : text_(Utf8Only(std::string(text), reader)), loc_("quarnel.toml", text_), reader_(reader) {
        const std::string_view kept = text_;
        for (std::size_t start = 0; start <= kept.size();) {
            const std::size_t end = std::min(kept.find('\n', start), kept.size());
            lines_.push_back(kept.substr(start, end - start));
            start = end + 1;
        }
    }

    Table Read() {
        while (loc_.iter() != loc_.end()) {
            lex::lex_ws::invoke(loc_);
            lex::lex_comment::invoke(loc_);
            if (lex::lex_newline::invoke(loc_) || loc_.iter() == loc_.end()) continue;
            const auto before = loc_.iter();
            const int line = std::stoi(loc_.line_num());
            const std::string fault = Guarded();
            if (fault.empty()) continue;
            if (faults_ == MaxParseFaults) {
                reader_.Say(line, "too many lines not understood; this one and the rest skipped");
                break;
            }
            ++faults_;
            reader_.Skip(line, fault);
            loc_.reset(before);
            const auto next = std::find(before, loc_.end(), '\n');
            loc_.advance(std::distance(before, next));
            if (OpensStringNeverClosed(line)) SkipRest(line);
        }
        return std::move(root_);
    }

  private:
    // The text with each line that is not UTF-8 said and blanked, the line ends kept so that
    // the lines keep their numbers. toml11 3.7 must never see such bytes: within a string of
    // many lines it reads outside its own buffer to say where they are.
    static std::string Utf8Only(std::string text, Reader& reader) {
        int line = 1, faults = 0;
        for (std::size_t start = 0; start < text.size(); ++line) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            if (!IsUtf8(std::string_view(text).substr(start, end - start))) {
                if (faults == MaxParseFaults) {
                    reader.Say(line,
                               "too many lines not understood; this one and the rest skipped");
                    text.resize(start);
                    break;
                }
                ++faults;
                reader.Skip(line, "not UTF-8 text");
                std::fill(text.begin() + static_cast<std::ptrdiff_t>(start),
                          text.begin() + static_cast<std::ptrdiff_t>(end), ' ');
            }
            start = end + 1;
        }
        return text;
    }

    // toml11's parsers throw where they find some faults, rather than returning them.
    std::string Guarded() {
        try {
            return Statement();
        } catch (const toml::exception& e) {
            return Described(e.what());
        } catch (const std::domain_error& e) {
            return Described(e.what());
        }
    }

    // Reads a table's header or a key's line; what is wrong with it, or nothing.
    std::string Statement() {
        const auto before = loc_.iter();
        if (const auto header = lex::parse_array_table_key(loc_)) {
            loc_.reset(before);
            return "a list of tables ([[...]]) is no setting";
        }
        if (const auto header = lex::parse_table_key(loc_)) {
            // Its line's end is read with it.
            const auto& [keys, region] = header.unwrap();
            const auto inserted = lex::insert_nested_key(root_, Value(Table{}, region, {}),
                                                         keys.begin(), keys.end(), region);
            if (!inserted) return Described(inserted.unwrap_err());
            section_ = keys;
            return {};
        }
        valueAt_ = 0;
        const auto pair = lex::parse_key_value_pair<Value>(loc_);
        if (!pair) return Worded(before, pair.unwrap_err());
        if (auto ended = LineEnd(); !ended.empty()) return ended;
        const auto& [key, value] = pair.unwrap();
        std::vector<toml::key> path = section_;
        path.insert(path.end(), key.first.begin(), key.first.end());
        const auto inserted =
            lex::insert_nested_key(root_, value, path.begin(), path.end(), key.second);
        if (!inserted) return Described(inserted.unwrap_err());
        return {};
    }

    // What follows a statement on its line: blanks and a comment only.
    std::string LineEnd() {
        lex::lex_ws::invoke(loc_);
        lex::lex_comment::invoke(loc_);
        if (loc_.iter() == loc_.end() || lex::lex_newline::invoke(loc_)) return {};
        return EscapedPath("expected the line's end after the value, not '" +
                           std::string(1, *loc_.iter()) + "'");
    }

    // A key's line the parser cannot read, worded for the setting or the action it names.
    std::string Worded(lex::location::const_iterator before, const std::string& message) {
        loc_.reset(before);
        const auto key = lex::parse_key(loc_);
        lex::lex_ws::invoke(loc_);
        if (key && loc_.iter() != loc_.end() && *loc_.iter() == '=') {
            valueAt_ = loc_.before();
            std::vector<toml::key> path = section_;
            const auto& named = key.unwrap().first;
            path.insert(path.end(), named.begin(), named.end());
            if (path.size() == 1)
                if (const auto option = OptionOfSetting(path[0]))
                    return Reader::Takes(OptionOf(*option));
            if (path.size() == 2 && path[0] == "keys" && KeyActionFromName(path[1]))
                return Reader::KeysTake(path[1]);
        } else if (key && loc_.iter() != loc_.end() && *loc_.iter() != '\n' &&
                   *loc_.iter() != '\r' && *loc_.iter() != '#') {
            const std::string after(before, loc_.iter());
            return EscapedPath("expected '=' after '" +
                               after.substr(0, after.find_last_not_of(" \t") + 1) + "', not '" +
                               std::string(1, *loc_.iter()) + "'");
        }
        return Described(message);
    }

    // Whether the line's value, or the line itself, begins with the opening quotes of a string
    // of many lines that nothing after them closes: every line after it is then within it.
    bool OpensStringNeverClosed(int line) {
        std::string_view text = lines_[line - 1];
        text.remove_prefix(std::min(text.size(), std::exchange(valueAt_, 0)));
        text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t=")));
        if (!text.starts_with(R"(""")") && !text.starts_with("'''")) return false;
        const std::string_view quotes = text.substr(0, 3);
        const std::size_t from = static_cast<std::size_t>(text.data() - text_.data()) + 3;
        return text_.find(quotes, from) == std::string_view::npos;
    }

    void SkipRest(int line) {
        for (std::size_t i = static_cast<std::size_t>(line); i < lines_.size(); ++i)
            if (lines_[i].find_first_not_of(" \t\r") != std::string_view::npos)
                reader_.Skip(static_cast<int>(i + 1), "within the string that line " +
                                                          std::to_string(line) + " leaves open");
        loc_.advance(std::distance(loc_.iter(), loc_.end()));
    }

    std::string text_;
    lex::location loc_;
    Reader& reader_;
    std::vector<std::string_view> lines_;
    Table root_;
    std::vector<toml::key> section_;  // the table the lines are in; empty for the file's own
    int faults_ = 0;
    // Where the value of the key's line not understood begins, if it got that far.
    std::size_t valueAt_ = 0;
};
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
    Settings settings;
    try {
        reader.Interpret(FileReader(text, reader).Read(), settings);
    } catch (const std::exception& e) {
        // toml11 throws only where memory runs out or its own checks fail.
        reader.Say(0, EscapedPath(e.what()) + "; no settings taken from it");
        return {};
    }
    return settings;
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
