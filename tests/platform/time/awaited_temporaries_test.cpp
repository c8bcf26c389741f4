// g++ 12 runs the destructors of the members of a temporary made member by member inside a
// co_await expression twice: a lambda's copied captures (a shared_ptr, a string, a function)
// and a braced aggregate's members. A routine that writes `co_await WaitUntil([state] {...})`
// frees `state` twice when the wait ends. Named first (`auto ready = [state] {...};
// co_await WaitUntil(std::move(ready));`) the same lambda is sound, and so are lambdas that
// capture only `this` or by reference, and objects made by a constructor. These tests read the
// sources and refuse the unsound forms, so that no routine of the game is built with one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The source with its comments and the insides of its string and character literals blanked,
// line breaks kept, so positions still count lines.
std::string Code(const std::string& source) {
    std::string out = source;
    enum class In { Code, Line, Block, String, Char, Raw } in = In::Code;
    // A raw string ends with ')', its delimiter (kept in `out` at rawDelimiter) and '"'.
    size_t rawDelimiter = 0, rawLength = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (in) {
            case In::Code:
                if (c == '/' && next == '/') {
                    in = In::Line;
                    out[i] = ' ';
                } else if (c == '/' && next == '*') {
                    in = In::Block;
                    out[i] = ' ';
                } else if (c == 'R' && next == '"' && (i == 0 || !IsWordChar(out[i - 1]))) {
                    const size_t open = out.find('(', i + 2);
                    if (open == std::string::npos) break;
                    rawDelimiter = i + 2;
                    rawLength = open - rawDelimiter;
                    in = In::Raw;
                    i = open;
                } else if (c == '"') {
                    in = In::String;
                } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(
                                                       out[i - 1])))) {  // not 1'000
                    in = In::Char;
                }
                break;
            case In::Line:
                if (c == '\n')
                    in = In::Code;
                else
                    out[i] = ' ';
                break;
            case In::Block:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    in = In::Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case In::String:
            case In::Char:
                if (c == '\\') {
                    out[i] = ' ';
                    if (i + 1 < out.size() && out[i + 1] != '\n') out[++i] = ' ';
                } else if (c == (in == In::String ? '"' : '\'')) {
                    in = In::Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case In::Raw:
                if (c == ')' && i + rawLength + 1 < out.size() &&
                    out.compare(i + 1, rawLength, out, rawDelimiter, rawLength) == 0 &&
                    out[i + rawLength + 1] == '"') {
                    i += rawLength + 1;
                    in = In::Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
        }
    }
    return out;
}

size_t SkipSpace(const std::string& s, size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

char PreviousNonSpace(const std::string& s, size_t i) {
    while (i > 0) {
        --i;
        if (!std::isspace(static_cast<unsigned char>(s[i]))) return s[i];
    }
    return '\0';
}

// The position just past the bracket that closes the one at `open`.
size_t Matching(const std::string& s, size_t open) {
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        if (s[i] == '(' || s[i] == '[' || s[i] == '{') ++depth;
        if (s[i] == ')' || s[i] == ']' || s[i] == '}')
            if (--depth == 0) return i + 1;
    }
    return s.size();
}

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\n") - b + 1);
}

// A capture that leaves nothing for the closure to destroy: `this`, or one by reference.
bool CapturesNothingToDestroy(const std::string& captures) {
    std::string entry;
    std::istringstream list(captures);
    while (std::getline(list, entry, ',')) {
        entry = Trimmed(entry);
        if (!entry.empty() && entry != "this" && entry[0] != '&') return false;
    }
    return true;
}

struct Found {
    size_t offset;
    std::string what;
};

// Scans the operand from `from` to `to` (a bracket's inside, or the whole operand).
void ScanOperand(const std::string& code, size_t from, size_t to, std::vector<Found>& found) {
    for (size_t i = from; i < to; ++i) {
        const char c = code[i];
        if (c == '[') {
            const char before = PreviousNonSpace(code, i);
            const size_t close = Matching(code, i);
            if (IsWordChar(before) || before == ')' || before == ']') {  // a subscript
                ScanOperand(code, i + 1, close - 1, found);
                i = close - 1;
                continue;
            }
            const std::string captures = code.substr(i + 1, close - i - 2);
            if (!CapturesNothingToDestroy(captures))
                found.push_back({i, "a lambda that copies [" + Trimmed(captures) + "]"});
            // Its parameters, specifiers and body are not temporaries of the expression.
            size_t j = SkipSpace(code, close);
            if (j < to && code[j] == '(') j = Matching(code, j);
            while (j < to && code[j] != '{' && code[j] != ';' && code[j] != ')')
                ++j;
            i = j < to && code[j] == '{' ? Matching(code, j) - 1 : j - 1;
            continue;
        }
        if (c == '{') {
            found.push_back({i, "a braced temporary"});
            i = Matching(code, i) - 1;
            continue;
        }
        if (c == '(') {
            const size_t close = Matching(code, i);
            ScanOperand(code, i + 1, close - 1, found);
            i = close - 1;
        }
    }
}

// Every co_await in `source` whose operand builds a temporary the compiler destroys twice.
std::vector<Found> Faults(const std::string& source) {
    const std::string code = Code(source);
    std::vector<Found> found;
    const std::string word = "co_await";
    for (size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1)) {
        if ((at > 0 && IsWordChar(code[at - 1])) ||
            (at + word.size() < code.size() && IsWordChar(code[at + word.size()])))
            continue;
        // The declaration of an awaitable's `operator co_await` awaits nothing.
        size_t wordEnd = at;
        while (wordEnd > 0 && std::isspace(static_cast<unsigned char>(code[wordEnd - 1])))
            --wordEnd;
        if (wordEnd >= 8 && code.compare(wordEnd - 8, 8, "operator") == 0) continue;
        // The operand runs to the `;`, `,` or closing bracket of the expression it stands in.
        size_t end = at + word.size();
        while (end < code.size()) {
            const char c = code[end];
            if (c == ';' || c == ',' || c == ')' || c == ']' || c == '}') break;
            if (c == '(' || c == '[' || c == '{')
                end = Matching(code, end);
            else
                ++end;
        }
        ScanOperand(code, at + word.size(), end, found);
    }
    return found;
}

int LineOf(const std::string& source, size_t offset) {
    return 1 + static_cast<int>(std::count(source.begin(), source.begin() + offset, '\n'));
}

TEST(AwaitedTemporaries, TheScanFindsTheFormsTheCompilerDestroysTwice) {
    struct Case {
        const char* source;
        bool refused;
    };
    const Case cases[] = {
        {"co_await WaitUntil([answer] { return *answer; });", true},
        {"co_await WaitUntil([this, name = std::string()] { return ok; });", true},
        {"co_await Tween(target, [=] { Done(); });", true},
        {"co_await Show(Card{title, 2});", true},
        {"co_await Show({title, 2});", true},
        {"if (co_await Ask([reply] { return reply; })) {}", true},
        // Sound: named first, `this` and references, constructors, a lambda's own body.
        {"auto ready = [answer] { return *answer; };\nco_await WaitUntil(std::move(ready));",
         false},
        {"co_await WaitUntil([this] { return !Busy(); });", false},
        {"co_await WaitUntil([&] { return flag; });", false},
        {"co_await WaitUntil([&flag, this] { return flag && items[0]; });", false},
        {"co_await WaitUntil([] { std::vector<int> v{1, 2}; return v.empty(); });", false},
        {"co_await MoveItem(items[i], Ref<Object>(), 0.5f);", false},
        {"co_await Wait(0.5); auto f = [copy] {}; // co_await X([copy]{})", false},
        {"Log(\"co_await Y([copy]{})\"); co_await NextFrame();", false},
        {"Log(R\"x(co_await Y([copy]{}))\" )x\"); co_await NextFrame();", false},
        {"Awaiter operator co_await() && noexcept { return Awaiter{h_}; }", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Faults(c.source).empty(), c.refused) << c.source;
}

TEST(AwaitedTemporaries, NoSourceAwaitsALambdaThatCopiesOrABracedTemporary) {
    const fs::path root(HW_SOURCE_DIR);
    int files = 0;
    for (const char* dir : {"app", "game", "platform", "tests", "bench", "fuzz"}) {
        if (!fs::exists(root / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".hpp") continue;
            if (entry.path().filename() == "awaited_temporaries_test.cpp") continue;
            ++files;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (const Found& f : Faults(source))
                ADD_FAILURE() << fs::relative(entry.path(), root).string() << ":"
                              << LineOf(source, f.offset) << ": co_await over " << f.what
                              << "; name it before the co_await";
        }
    }
    EXPECT_GT(files, 100);
}

}  // namespace
