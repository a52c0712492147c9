// The ".gxt" file type as the desktop sees it: Qt's MIME database reads the
// type's definition from a data folder of its own, as the desktop would from
// /usr/share/mime, and tells files by their name and by their first bytes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kType = u"application/x-gta2-gxt"_s;

QByteArray Header(char letter, int version) {
    QByteArray bytes("GBL");
    bytes.append(letter);
    bytes.append(static_cast<char>(version & 0xFF));
    bytes.append(static_cast<char>(version >> 8));
    bytes.append("TKEY\0\0\0\0TDAT\0\0\0\0", 16);
    return bytes;
}

TEST(GxtFileType, IsToldByTheHeadersSignatureLanguageLetterAndVersion) {
    QMimeDatabase database;
    for (char letter : {'E', 'F', 'G', 'I', 'J', 'R', 'S'}) {
        EXPECT_EQ(database.mimeTypeForData(Header(letter, 100)).name(), kType) << letter;
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } others[] = {
        {"another letter", Header('X', 100)},
        {"a lower-case letter", Header('e', 100)},
        {"another version", Header('E', 101)},
        {"version 100 big-endian", Header('E', 0x6400)},
        {"the signature alone", QByteArray("GBL")},
        {"another signature", QByteArray("GBX") + Header('E', 100).mid(3)},
    };
    for (const auto& other : others) {
        EXPECT_NE(database.mimeTypeForData(other.bytes).name(), kType) << other.name;
    }
}

TEST(GxtFileType, IsToldByTheNameAlone) {
    QMimeDatabase database;
    EXPECT_EQ(database.mimeTypeForFile(u"/data/e.gxt"_s, QMimeDatabase::MatchExtension).name(),
              kType);
    EXPECT_EQ(database.mimeTypeForFile(u"/data/BOB_E.GXT"_s, QMimeDatabase::MatchExtension).name(),
              kType);
    EXPECT_EQ(database.mimeTypeForName(kType).comment(), u"GTA2 text file"_s);
}

}  // namespace

int main(int argc, char** argv) {
    // The definition alone in a data folder of this run; Qt reads the folders
    // named here when it first looks up a type.
    QTemporaryDir data;
    if (!data.isValid() || !QDir(data.path()).mkpath(u"mime/packages"_s) ||
        !QFile::copy(QStringLiteral(SKRIVOLT_MIME_FILE),
                     data.filePath(u"mime/packages/skrivolt.xml"_s))) {
        return 1;
    }
    qputenv("XDG_DATA_HOME", data.filePath(u"home"_s).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", data.path().toLocal8Bit() + ":/usr/share");
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
