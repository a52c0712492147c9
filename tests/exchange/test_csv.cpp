/*
 * Checks the CSV writer and reader, first each against literal text and then as a pair. The
 * writing tests compare the exact bytes of CsvField and AppendCsvRecord; the reading tests compare
 * fields, start lines and German error messages. A seeded random run joins the two by writing
 * records and reading them back. The last two tests call ForEachCsvRecord with their own callback
 * instead of through ReadCsvRecords, to see which records are handed over and when that stops.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "exchange/csv.h"
#include "tests/exchange/csvrecords.h"

namespace skrivolt::exchange {
namespace {

using Fields = std::vector<std::string>;
using test::ReadCsvRecords;

// Only a comma, a quote, CR or LF makes a field quoted; outer spaces, umlauts and the empty value
// stay bare. Inside quotes each quote is doubled, so a lone quote becomes four: the outer pair and
// the doubled one.
TEST(CsvField, QuotesOnlyWhereNeeded) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc"},
        {"", ""},
        {" leading and trailing ", " leading and trailing "},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"one\ntwo", "\"one\ntwo\""},
        {"one\rtwo", "\"one\rtwo\""},
        {"one\r\ntwo", "\"one\r\ntwo\""},
        {"Grüße", "Grüße"},
        // Past the first eight bytes, each of the four characters that need quotes.
        {"abcdefghij,k", "\"abcdefghij,k\""},
        {"abcdefghijklmnop\"", "\"abcdefghijklmnop\"\"\""},
        {"abcdefghijklmnopq\r", "\"abcdefghijklmnopq\r\""},
        {"abcdefgh\n", "\"abcdefgh\n\""},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz"},
        {"\"a\"\"b\"", "\"\"\"a\"\"\"\"b\"\"\""},
    };
    for (const auto& [value, field] : cases) EXPECT_EQ(CsvField(value), field) << value;
}

// Each call appends to what `out` already holds. Two empty fields still give a comma, so that
// record is not mistaken for an empty line.
TEST(CsvRecord, EndsInCrLf) {
    std::string out;
    AppendCsvRecord(out, {"key", "text"});
    AppendCsvRecord(out, {"A", "x,y"});
    AppendCsvRecord(out, {"", ""});
    EXPECT_EQ(out, "key,text\r\nA,\"x,y\"\r\n,\r\n");
}

struct ParseCase {
    const char* name;
    std::string input;
    std::vector<std::pair<int, Fields>> records;  // line, fields
};

TEST(ReadCsv, ReadsWellFormedText) {
    const ParseCase cases[] = {
        {"empty", "", {}},
        {"crlf", "a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"lf", "a,b\nc,d\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"cr", "a,b\rc,d\r", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"no final break", "a,b\r\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"empty fields", ",\r\na,\r\n,b", {{1, {"", ""}}, {2, {"a", ""}}, {3, {"", "b"}}}},
        {"quoted comma", "\"a,b\",c", {{1, {"a,b", "c"}}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"", {{1, {"say \"hi\"", "\""}}}},
        {"empty quoted", "\"\",x", {{1, {"", "x"}}}},
        {"breaks kept in quotes",
         "k,\"1\r\n2\n3\r4\"\r\nnext,x\r\n",
         {{1, {"k", "1\r\n2\n3\r4"}}, {5, {"next", "x"}}}},
        {"byte-order mark", "\xEF\xBB\xBFkey,text\r\n", {{1, {"key", "text"}}}},
        {"empty lines skipped", "\r\na,b\r\n\r\n\nc,d\r\n\r\n", {{2, {"a", "b"}}, {5, {"c", "d"}}}},
        {"spaces kept", " a , b ", {{1, {" a ", " b "}}}},
        {"three fields", "a,b,c", {{1, {"a", "b", "c"}}}},
    };
    for (const ParseCase& c : cases) {
        test::TCsvRecords result = ReadCsvRecords(c.input);
        // The message is built only when the assertion fails, that is when there is an error, so
        // reading Error->Message here never touches an empty optional.
        ASSERT_FALSE(result.Error.has_value()) << c.name << ": " << result.Error->Message;
        // Has to stop the test on a difference, since the loop below indexes both lists by the
        // same number.
        ASSERT_EQ(result.Records.size(), c.records.size()) << c.name;
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(result.Records[i].Line, c.records[i].first) << c.name << " record " << i;
            EXPECT_EQ(result.Records[i].Fields, c.records[i].second) << c.name << " record " << i;
        }
    }
}

TEST(ReadCsv, NamesTheLineOfMalformedText) {
    const struct {
        std::string input;
        int line;
        std::string message;
    } cases[] = {
        {"a,b\r\nc,\"open\r\nd,e\r\n", 2, "Anführungszeichen wird nicht geschlossen"},
        {"\"", 1, "Anführungszeichen wird nicht geschlossen"},
        {"a,b\r\nc,d\"e\r\n", 2, "Anführungszeichen mitten in einem Feld ohne Anführungszeichen"},
        {"a\"", 1, "Anführungszeichen mitten in einem Feld ohne Anführungszeichen"},
        {"a,\"b\"c\r\n", 1,
         "nach dem schließenden Anführungszeichen muss ein Komma oder das Zeilenende folgen"},
        {"a,\"1\r\n2\n3\"\r\nb,\"x\" \r\n", 4,
         "nach dem schließenden Anführungszeichen muss ein Komma oder das Zeilenende folgen"},
    };
    for (const auto& c : cases) {
        test::TCsvRecords result = ReadCsvRecords(c.input);
        ASSERT_TRUE(result.Error.has_value()) << c.input;
        EXPECT_EQ(result.Error->Line, c.line) << c.input;
        EXPECT_EQ(result.Error->Message, c.message) << c.input;
    }
}

TEST(Csv, WrittenRecordsReadBackUnchanged) {
    // A fixed seed gives the same records on every run, so the round number in a failure message
    // is enough to find them again.
    std::mt19937 random(4180);
    const std::string delimiters = ",\"\r\n";
    for (int round = 0; round < 200; ++round) {
        std::vector<Fields> records(random() % 5 + 1);
        std::string csv;
        for (Fields& fields : records) {
            // Two to four fields, never one: a single empty field would be written as an empty
            // line, which the reader skips, and the record counts would differ.
            fields.resize(random() % 3 + 2);
            for (std::string& field : fields) {
                for (auto n = random() % 12; n > 0; --n) {
                    // About half the bytes are the four that force quoting; the rest are
                    // arbitrary, zero bytes and broken UTF-8 included, so the fields must pass
                    // through as plain bytes.
                    field.push_back(random() % 2 ? delimiters[random() % delimiters.size()]
                                                 : static_cast<char>(random() % 256));
                }
            }
            AppendCsvRecord(csv, fields);
        }
        test::TCsvRecords result = ReadCsvRecords(csv);
        ASSERT_FALSE(result.Error.has_value()) << "round " << round;
        ASSERT_EQ(result.Records.size(), records.size()) << "round " << round;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(result.Records[i].Fields, records[i]) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace skrivolt::exchange

namespace skrivolt::exchange {
namespace {

TEST(ForEachCsvRecord, HandsOverTheRecordsBeforeAnErrorInTurn) {
    std::vector<TCsvRecord> taken;
    const std::optional<TCsvError> error =
        ForEachCsvRecord("a,b\r\n\r\n\"c\nd\",e\r\nf\"\r\ng,h\r\n",
                         [&](const TCsvRecord& record) { taken.push_back(record); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Line, 5);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].Line, 1);
    EXPECT_EQ(taken[0].Fields, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(taken[1].Line, 3);
    EXPECT_EQ(taken[1].Fields, (std::vector<std::string>{"c\nd", "e"}));
}

// One text mixes CRLF, LF and CR and ends without a break. The mark must not become part of "key",
// and each kind of line end must count as one line.
TEST(ForEachCsvRecord, TakesAByteOrderMarkAndEveryLineEnd) {
    const std::string text = "\xEF\xBB\xBFkey,text\r\nA,\"x,\"\"y\"\"\"\nB,\rC,z";
    std::vector<TCsvRecord> taken;
    EXPECT_FALSE(ForEachCsvRecord(text, [&](const TCsvRecord& r) { taken.push_back(r); }));
    const std::vector<std::pair<int, Fields>> expected = {
        {1, {"key", "text"}}, {2, {"A", "x,\"y\""}}, {3, {"B", ""}}, {4, {"C", "z"}}};
    ASSERT_EQ(taken.size(), expected.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].Line, expected[i].first) << i;
        EXPECT_EQ(taken[i].Fields, expected[i].second) << i;
    }
}

}  // namespace
}  // namespace skrivolt::exchange
