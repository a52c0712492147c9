/*
 * Runs a save once without faults to record its operating-system calls and the bytes it produces,
 * then repeats it with one of those calls failing each time. The recorded list picks the error to
 * inject and the message to expect, so it must be stored before ExpectedMessage and ErrnoFor are
 * used. After each fault the old file, or the empty folder, must be as it was, and a further save
 * without faults must give the recorded bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "gxt/writer.h"
#include "tests/support/faultyos.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/results.h"

namespace skrivolt {
namespace {

using test::Bytes;
using test::OsCall;

// Fails every operating-system call of one save in turn, in every way it can
// fail, and requires each time that nothing is lost and the next save works.
class SaveFaults : public ::testing::Test {
  protected:
    SaveFaults() : table(std::make_unique<TGXTFile>()), order(std::make_unique<TTextOrder>()) {
        std::vector<std::string> keys, texts;
        for (int i = 0; i < 500; ++i) {
            keys.push_back("KEY" + std::to_string(i));
            texts.push_back("Der Text Nummer " + std::to_string(i) + " mit \xE4\xF6\xFC!");
        }
        test::FillTable(*table, *order, keys, texts);
    }

    // The calls of one successful save.
    std::vector<OsCall> CallsOfOneSave() {
        test::FaultyOs os;
        EXPECT_TRUE(WriteGXTFile(path, *table, *order));
        return os.Log();
    }

    // The message a fault of call number `index` must produce; `shortened` for a
    // write that moves only part of its bytes.
    std::string ExpectedMessage(std::size_t index, bool shortened) const {
        if (!shortened) {
            return calls[index] == OsCall::Write
                       ? "Fehler: Zu wenig Speicherplatz"
                       : "Fehler: E/A-Fehler " + std::to_string(test::kDeviceError);
        }
        // Writes before the first seek are the first pass.
        bool secondPass = false;
        // In a log of Open, Write, Lseek, Write, a short write at index 1 belongs to the first
        // pass and one at index 3 to the second.
        for (std::size_t i = 0; i < index; ++i)
            secondPass = secondPass || calls[i] == OsCall::Lseek;
        return secondPass ? "Fehler: Schreibfehler beim 2. Durchgang!" : "Fehler: Schreibfehler!";
    }

    void RunEveryFault(const std::optional<Bytes>& old) {
        if (old) {
            test::WriteBytes(path, *old);
        } else {
            std::remove(path.c_str());
        }
        // The starting state is set up first, so the recorded calls match those of the faulty
        // saves below.
        calls = CallsOfOneSave();
        expected = test::ReadBytes(path);
        // Every kind of call a save makes is there to be failed.
        for (OsCall kind : {OsCall::Open, OsCall::Write, OsCall::Lseek, OsCall::Fsync,
                            OsCall::Close, OsCall::Rename}) {
            ASSERT_NE(std::find(calls.begin(), calls.end(), kind), calls.end())
                << test::OsCallName(kind);
        }
        int faults = 0;
        for (std::size_t index = 0; index < calls.size(); ++index) {
            for (bool shortened : {false, true}) {
                if (shortened && calls[index] != OsCall::Write) continue;
                SCOPED_TRACE("call " + std::to_string(index + 1) + " (" +
                             test::OsCallName(calls[index]) + (shortened ? ", short)" : ")"));
                // The previous round ended with a successful save, so the starting state has to be
                // set up again.
                if (old) {
                    test::WriteBytes(path, *old);
                } else {
                    std::remove(path.c_str());
                }
                ExpectFaultLosesNothing(static_cast<int>(index + 1), shortened, old,
                                        ExpectedMessage(index, shortened));
                ++faults;
                // A failed ASSERT leaves just the function it stands in, so the loop has to be
                // stopped here.
                if (HasFatalFailure()) return;
            }
        }
        EXPECT_GE(faults, static_cast<int>(calls.size()));
    }

    void ExpectFaultLosesNothing(int call, bool shortened, const std::optional<Bytes>& old,
                                 const std::string& message) {
        TFileResult result;
        {
            // The faults end with this block; the save further down must run without them.
            test::FaultyOs os;
            // Error 0 asks for a short write instead of a failed call.
            os.FailAtTotal(call, shortened ? 0 : ErrnoFor(call));
            result = WriteGXTFile(path, *table, *order);
            ASSERT_FALSE(result);
        }
        ASSERT_EQ(test::Shown(result), std::vector<std::string>{message});
        if (old) {
            ASSERT_EQ(test::ReadBytes(path), *old);
            // The listing also shows that no temporary file stays behind.
            ASSERT_EQ(dir.Entries(), std::vector<std::string>{"save.gxt"});
        } else {
            ASSERT_TRUE(dir.Entries().empty());
        }
        ASSERT_TRUE(WriteGXTFile(path, *table, *order));
        ASSERT_EQ(test::ReadBytes(path), expected);
    }

    // Calls count from 1 here and in FailAtTotal, but from 0 in the recorded list.
    int ErrnoFor(int call) const {
        return calls[static_cast<std::size_t>(call - 1)] == OsCall::Write ? test::kDiskFull
                                                                          : test::kDeviceError;
    }

    // Must stay declared before path, whose initializer uses it.
    test::TempDir dir;
    std::string path = dir.File("save.gxt");
    std::unique_ptr<TGXTFile> table;
    std::unique_ptr<TTextOrder> order;
    std::vector<OsCall> calls;
    Bytes expected;
};

TEST_F(SaveFaults, OverAnExistingFile) {
    RunEveryFault(Bytes{'o', 'l', 'd'});
}

TEST_F(SaveFaults, ToANewFile) {
    RunEveryFault(std::nullopt);
}

}  // namespace
}  // namespace skrivolt
