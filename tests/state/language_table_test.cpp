/*
 * Checks how language text becomes a table of keys and texts: parsing, trimming, loading from
 * disk, look-up, and the list of keys the game uses. The parse tests hand their text to
 * parseLanguageText() in memory, while the load tests go through loadLanguageFile() with a path.
 * Where a report is expected, a test compares the log's counters before and after the call and
 * searches the captured stderr for the message. The last test joins the parts by holding the
 * shipped files against textkey::allTextKeys().
 */
#include "state/language_table.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/asset_folder.hpp"
#include "platform/log.hpp"
#include "state/text_keys.hpp"

namespace hg {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// One text and the whole table it must give. The cases share one test, so `what` is printed to
// tell which of them failed.
struct ParseCase {
    const char* what;
    std::string text;
    // Compared as a whole, so a surplus key fails the case just as a missing one does.
    LanguageTable expected;
};

// The tables fix the order of the steps: cut at the first equals sign, trim both sides, and only
// then turn backslash-n in the value into a line feed. "v = end\\n" shows why trimming comes
// first: done last, it would take away the line feed that the escape has just made. A backslash
// does not escape another one: of the two before the n, the first stays and the second forms the
// escape.
const ParseCase parseCases[] = {
    {"remarks and blank lines are skipped",
     "Result screen\n\n   \nmissionAcc = Won\nremark without sign\n",
     {{"missionAcc", "Won"}}},
    {"later equals signs belong to the value", "a=b=c\n", {{"a", "b=c"}}},
    {"the last line needs no line feed", "a = 1\nb = 2", {{"a", "1"}, {"b", "2"}}},
    {"inner white space stays", "two words  key =  x  y  \n", {{"two words  key", "x  y"}}},
    {"a value of white space only is empty", "k =   \t\n", {{"k", ""}}},
    {"empty key", " = x\n", {{"", "x"}}},
    {"a lone equals sign", "=\n", {{"", ""}}},
    {"line break escape", "v = one\\ntwo\n", {{"v", "one\ntwo"}}},
    {"a final escape keeps its line break", "v = end\\n\n", {{"v", "end\n"}}},
    {"only backslash and n are an escape", "v = a\\\\nb\\t\n", {{"v", "a\\\nb\\t"}}},
    {"keys keep backslash and n", "a\\nb = x\n", {{"a\\nb", "x"}}},
    {"carriage return and escape together",
     "  timeUsed = Used:\\n(s)  \r\n",
     {{"timeUsed", "Used:\n(s)"}}},
    {"byte order mark is not part of the first key",
     "\xEF\xBB\xBF"
     "first = 1\nsecond = 2\n",
     {{"first", "1"}, {"second", "2"}}},
    {"byte order mark alone", "\xEF\xBB\xBF", {}},
    {"a byte order mark later in the text is kept",
     "a = 1\n\xEF\xBB\xBF"
     "b = 2\n",
     {{"a", "1"},
      {"\xEF\xBB\xBF"
       "b",
       "2"}}},
    {"Unicode white space around key and value",
     "\xE3\x80\x80\xC2\xA0key\xE2\x80\xA8 =\xC2\x85\v\fv a l\xE2\x81\x9F\xE2\x80\x8A\n",
     {{"key", "v a l"}}},
    {"a carriage return alone does not cut a line", "a = 1\rb = 2\n", {{"a", "1\rb = 2"}}},
    {"empty text", "", {}},
};

TEST(LanguageTableParse, BuildsTheTableLineByLine) {
    for (const ParseCase& c : parseCases) {
        // No file of this name is opened. The name is what reports carry, as the duplicate key
        // test shows.
        const LanguageFile file = parseLanguageText(c.text, "case.txt");
        EXPECT_EQ(file.status, LanguageFileStatus::Complete) << c.what;
        EXPECT_EQ(file.table, c.expected) << c.what;
    }
}

TEST(LanguageTableParse, CrLfGivesTheSameTableAsLf) {
    // Holds a heading without a sign, a value with a space at its end, an escape and a blank line,
    // all places where a stray carriage return could show up.
    const std::string lf = "Menus\nbtnYes = Yes\nbtnNo =No \nstartTip = New game?\\nSure?\n\n";
    std::string crlf;
    // Both branches build a std::string so that the conditional has one type. The escape in
    // startTip is a backslash and an n, not a line feed, and passes through unchanged.
    for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);

    const LanguageFile fromLf = parseLanguageText(lf, "lf.txt");
    const LanguageFile fromCrLf = parseLanguageText(crlf, "crlf.txt");
    EXPECT_EQ(fromCrLf.status, LanguageFileStatus::Complete);
    EXPECT_EQ(fromCrLf.table, fromLf.table);
    // Equal tables could both be wrong in the same way, so two values are also held against fixed
    // texts.
    EXPECT_EQ(fromCrLf.table.at("startTip"), "New game?\nSure?");
    EXPECT_EQ(fromCrLf.table.at("btnNo"), "No");
}

// Each white-space character is trimmed from both ends; look-alikes that are not white space stay.
TEST(LanguageTableTrim, TrimsEveryWhiteSpaceCharacterAndNothingElse) {
    // Each entry is the UTF-8 form of one character and takes one to three bytes, so trimming has
    // to compare whole sequences and not single bytes.
    const char* const whiteSpace[] = {
        " ",
        "\t",
        "\r",
        "\n",
        "\v",
        "\f",
        "\xC2\x85",
        "\xC2\xA0",
        "\xE1\x9A\x80",
        "\xE2\x80\x80",
        "\xE2\x80\x81",
        "\xE2\x80\x82",
        "\xE2\x80\x83",
        "\xE2\x80\x84",
        "\xE2\x80\x85",
        "\xE2\x80\x86",
        "\xE2\x80\x87",
        "\xE2\x80\x88",
        "\xE2\x80\x89",
        "\xE2\x80\x8A",
        "\xE2\x80\xA8",
        "\xE2\x80\xA9",
        "\xE2\x80\xAF",
        "\xE2\x81\x9F",
        "\xE3\x80\x80",
    };
    std::string allOfThem;
    for (const char* ws : whiteSpace) {
        const std::string w = ws;
        // The copy between x and y must stay, and the doubled one at the end shows that trimming
        // goes on until no white space is left.
        EXPECT_EQ(trimWhiteSpace(w + "x" + w + "y" + w + w), "x" + w + "y")
            << "bytes of " << w.size();
        allOfThem += w;
    }
    // With nothing to keep, trimming from both ends must meet in the middle and give an empty
    // text.
    EXPECT_EQ(trimWhiteSpace(allOfThem), "");
    // The character in the middle takes three bytes, and all of them must survive a mixed run of
    // white space on either side.
    EXPECT_EQ(trimWhiteSpace(allOfThem + "\xE5\x85\xB3" + allOfThem), "\xE5\x85\xB3");

    // Several of these begin with the same bytes as an entry in the list above, so a trim that
    // compared only part of a sequence would remove them.
    const char* const notWhiteSpace[] = {
        "\xE2\x80\x8B",  // zero-width space
        "\xEF\xBB\xBF",  // zero-width no-break space (byte order mark)
        "\xE2\x81\xA0",  // word joiner
        "\xE2\x80\x8C",  // zero-width non-joiner, next to the typographic spaces
        "\xC2\x84",      // control character next to U+0085
        "\xE3\x80\x81",  // ideographic comma, next to U+3000
    };
    for (const char* other : notWhiteSpace) {
        // The plain spaces put around this text must go while the look-alikes stay, which shows
        // that trimming ran and stopped at the right place.
        const std::string kept = std::string(other) + "x" + other;
        EXPECT_EQ(trimWhiteSpace(" " + kept + " "), kept);
    }
}

// A text with a repeated key, the table as it stood before the repeat, and what the report must
// name.
struct DuplicateCase {
    const char* what;
    std::string text;
    LanguageTable keptBefore;
    std::string key;
    int line;
};

// The first case covers both halves of the rule: btnOK keeps OK and does not become Fine, and the
// key `later`, which follows the repeat, is absent.
const DuplicateCase duplicateCases[] = {
    {"repeat after other keys",
     "Menus\nbtnOK = OK\nbtnNo = No\nbtnOK = Fine\nlater = never\n",
     {{"btnOK", "OK"}, {"btnNo", "No"}},
     "btnOK",
     4},
    {"repeat that differs only in white space",
     " tutor1 = a\r\n\r\ntutor1\t= b\r\n",
     {{"tutor1", "a"}},
     "tutor1",
     3},
    {"repeated empty key", "= x\nk = 1\n=y\n", {{"", "x"}, {"k", "1"}}, "", 3},
};

TEST(LanguageTableParse, DuplicateKeyIsReportedOnceAndStopsTheFile) {
    for (const DuplicateCase& c : duplicateCases) {
        // The counter runs on from earlier cases, so only the difference across the call means
        // anything.
        const int errorsBefore = log::errorCount();
        CaptureStderr();
        const LanguageFile file = parseLanguageText(c.text, "9_xx.txt");
        // Ends the capture. Googletest allows one capture of stderr at a time, so each round must
        // finish its own before the next begins.
        const std::string report = GetCapturedStderr();

        EXPECT_EQ(file.status, LanguageFileStatus::DuplicateKey) << c.what;
        EXPECT_EQ(file.table, c.keptBefore) << c.what;
        EXPECT_EQ(log::errorCount(), errorsBefore + 1) << c.what;
        EXPECT_NE(report.find("9_xx.txt"), std::string::npos) << report;
        EXPECT_NE(report.find("line " + std::to_string(c.line)), std::string::npos) << report;
        // The quotes make the empty key testable: a bare empty text would be found in any report.
        EXPECT_NE(report.find("\"" + c.key + "\""), std::string::npos) << report;
    }
}

TEST(LanguageTableLoad, MissingFileWarnsAndGivesAnEmptyTable) {
    const std::string path = testing::TempDir() + "/no_such_language_file.txt";
    // Clears a file left from elsewhere. The result is ignored because the file is normally
    // absent.
    std::remove(path.c_str());
    const int warningsBefore = log::warningCount();
    const int errorsBefore = log::errorCount();
    CaptureStderr();
    const LanguageFile file = loadLanguageFile(path);
    const std::string report = GetCapturedStderr();

    EXPECT_EQ(file.status, LanguageFileStatus::Missing);
    EXPECT_TRUE(file.table.empty());
    EXPECT_EQ(log::warningCount(), warningsBefore + 1);
    // A missing file counts as a warning only, and the error counter must stay as it was.
    EXPECT_EQ(log::errorCount(), errorsBefore);
    EXPECT_NE(report.find(path), std::string::npos) << report;
}

TEST(LanguageTableLoad, ReadsTheFileBytesUnchanged) {
    const std::string path = testing::TempDir() + "/language_table_test_file.txt";
    {
        // Binary mode keeps each carriage return and line feed as written on every platform. The
        // inner block closes the stream, so the bytes are on disk before the load.
        std::ofstream out(path, std::ios::binary);
        out << "\xEF\xBB\xBF"
               "Heading\r\nBase = \xE5\xAE\xB6\xE5\x9B\xAD\r\ntutor0 = a\\nb\r\n";
    }
    const LanguageFile file = loadLanguageFile(path);
    std::remove(path.c_str());

    EXPECT_EQ(file.status, LanguageFileStatus::Complete);
    const LanguageTable expected = {{"Base", "\xE5\xAE\xB6\xE5\x9B\xAD"}, {"tutor0", "a\nb"}};
    EXPECT_EQ(file.table, expected);
}

TEST(LanguageTableLookUp, MissingKeyShowsItself) {
    const LanguageTable table = {{"menu", "Menu"}, {"empty", ""}};
    EXPECT_EQ(textOrKey(table, "menu"), "Menu");
    // Only an absent key falls back to itself. A key that is present with an empty text gives that
    // empty text.
    EXPECT_EQ(textOrKey(table, "empty"), "");
    EXPECT_EQ(textOrKey(table, "Menu"), "Menu");  // keys are case-sensitive: the key shows itself
    EXPECT_EQ(textOrKey(table, "startTip"), "startTip");
    // An empty table answers with the key too. The literal is split because the digits 1 and 2
    // would otherwise be read as part of the hex escape before them.
    EXPECT_EQ(textOrKey({},
                        "\xE5\x85\xB3\xE5\x8D\xA1"
                        "12"),
              "\xE5\x85\xB3\xE5\x8D\xA1"
              "12");
}

TEST(TextKeys, ListHoldsEveryKeyOnce) {
    const std::vector<std::string> keys = textkey::allTextKeys();
    const std::set<std::string> unique(keys.begin(), keys.end());
    // The set drops repeats, so equal sizes mean that no key is listed twice.
    EXPECT_EQ(unique.size(), keys.size());
    for (const std::string key : {"price0", "tutor0", "tutor4",
                                  "\xE5\x85\xB3\xE5\x8D\xA1"
                                  "0",
                                  "\xE5\x85\xB3\xE5\x8D\xA1"
                                  "59",
                                  "btnRetry", "Base"}) {
        EXPECT_EQ(unique.count(key), 1u) << key;
    }
    // The numbered keys end at tutor4 and at 59 in the other row. The next number of each must be
    // absent, which pins the upper bound from both sides.
    EXPECT_EQ(unique.count("tutor5"), 0u);
    EXPECT_EQ(unique.count("\xE5\x85\xB3\xE5\x8D\xA1"
                           "60"),
              0u);
}

// Every shipped language file, in language-id order, parses cleanly and holds exactly the keys
// the game looks up: none missing, none misspelt or left over, and no level name used twice.
TEST(LanguageFiles, EveryFileHoldsEveryKey) {
    const char* const files[] = {"0_en.txt", "1_fr.txt", "2_de.txt", "3_es.txt",
                                 "4_ja.txt", "5_ko.txt", "6_zh.txt"};
    const std::vector<std::string> keyList = textkey::allTextKeys();
    const std::set<std::string> keys(keyList.begin(), keyList.end());
    for (const char* name : files) {
        // Errors and warnings are added up because a shipped file may cause neither.
        const int problemsBefore = log::errorCount() + log::warningCount();
        const LanguageFile file = loadLanguageFile(assetPath(std::string("lang/") + name));
        EXPECT_EQ(file.status, LanguageFileStatus::Complete) << name;
        EXPECT_EQ(log::errorCount() + log::warningCount(), problemsBefore) << name;
        for (const std::string& key : keys) {
            const auto it = file.table.find(key);
            if (it == file.table.end()) {
                // Records the failure and goes on, so one run lists all the keys a file lacks.
                ADD_FAILURE() << name << " lacks the key " << key;
            } else {
                EXPECT_FALSE(it->second.empty()) << name << " has no text for " << key;
            }
        }
        // The opposite direction: a misspelt key shows up here as unknown and above as lacking.
        for (const auto& entry : file.table) {
            EXPECT_EQ(keys.count(entry.first), 1u)
                << name << " has the unknown key " << entry.first;
        }
        std::set<std::string> levelNames;
        for (int level = 0; level < textkey::levelNameCount; ++level) {
            // Equal names collapse in the set, so its size reaches levelNameCount only when all of
            // them differ.
            levelNames.insert(textOrKey(file.table, textkey::levelName(level)));
        }
        EXPECT_EQ(levelNames.size(), static_cast<std::size_t>(textkey::levelNameCount)) << name;
    }
}

}  // namespace
}  // namespace hg
