#include "ui/document/bytestrings.h"

#include <QByteArray>
#include <QFile>

#include "platform/cp1252.h"

namespace skrivolt {

QString TextFromCp1252(std::string_view bytes) {
    return TextFromStored(bytes, TCharTable::Windows1252);
}

QString TextFromStored(std::string_view bytes, TCharTable table) {
    const std::span<const char32_t, 256> chars = StoredChars(table);
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    // Every table's characters lie in the Basic Multilingual Plane.
    for (char byte : bytes)
        *out++ = QChar(static_cast<char16_t>(chars[static_cast<uint8_t>(byte)]));
    return text;
}

std::optional<std::string> StoredFromText(const QString& text, TCharTable table,
                                          char32_t* refused) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // Straight from the UTF-16 units: a copy as UCS-4 would cost four bytes a
    // character of a text that may have millions.
    const QChar* units = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t ch = units[i].unicode();
        if (QChar::isSurrogate(ch)) {
            const bool paired =
                units[i].isHighSurrogate() && i + 1 < size && units[i + 1].isLowSurrogate();
            ch = paired ? QChar::surrogateToUcs4(units[i], units[i + 1]) : char32_t{0xFFFD};
            if (paired) ++i;
        }
        const std::optional<uint8_t> byte = ch != 0 ? CharToStored(ch, table) : std::nullopt;
        if (!byte) {
            if (refused) *refused = ch;
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

// The file layer takes UTF-8 paths on Windows and turns them into wide ones
// itself; Qt's own 8-bit file names there are in the ANSI code page, which
// cannot name every file.
QString PathFromNative(const std::string& path) {
#ifdef Q_OS_WIN
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
#else
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
#endif
}

std::string NativeFromPath(const QString& path) {
#ifdef Q_OS_WIN
    const QByteArray bytes = path.toUtf8();
#else
    const QByteArray bytes = QFile::encodeName(path);
#endif
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString MessageFromUtf8(std::string_view message) {
    return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
}

std::string Utf8FromMessage(const QString& message) {
    return message.toStdString();
}

}  // namespace skrivolt
