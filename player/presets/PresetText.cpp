#include "PresetText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {

constexpr char Utf8Mark[] = "\xEF\xBB\xBF";
constexpr char Utf16LEMark[] = "\xFF\xFE";
constexpr char Utf16BEMark[] = "\xFE\xFF";

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five codes it
// leaves undefined map to the C1 controls, as Windows itself decodes them.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodeCp1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(byte >= 0x80 && byte <= 0x9F ? QChar(Cp1252High[byte - 0x80]) : QChar(byte));
    }
    return text;
}

// Each line on its own: a file written as UTF-8 to which an older
// installation added a Windows-1252 line keeps both kinds of names. A mark
// at the start of a line is a character of that line, not a mark.
QString DecodeUtf8Line(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return DecodeCp1252(bytes);
    return text;
}

// Splits at CRLF, LF or a lone CR; a line end at the very end opens no
// further line. T is QByteArray or QString.
template <typename T>
QList<T> SplitLines(const T& text)
{
    QList<T> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// The first line end of the text, LF when it has none.
template <typename T>
QString FirstLineEnd(const T& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n')
            return QStringLiteral("\n");
        if (text[i] == '\r')
            return i + 1 < text.size() && text[i + 1] == '\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QStringLiteral("\n");
}

PresetText Utf8Text(PresetEncoding encoding, const QByteArray& bytes)
{
    QStringList lines;
    for (const QByteArray& raw : SplitLines(bytes))
        lines.append(DecodeUtf8Line(raw));
    return {encoding, lines, FirstLineEnd(bytes)};
}

PresetText Utf16Text(PresetEncoding encoding, const QByteArray& bytes, QStringDecoder::Encoding decoding)
{
    QStringDecoder utf16(decoding, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf16(bytes);
    return {encoding, SplitLines(text), FirstLineEnd(text)};
}

QString Joined(const PresetText& text)
{
    QString joined;
    for (const QString& line : text.lines) {
        joined += line;
        joined += text.lineEnd;
    }
    return joined;
}

QByteArray Utf16Bytes(const PresetText& text, QStringEncoder::Encoding encoding)
{
    QStringEncoder utf16(encoding);
    return utf16(Joined(text));
}

} // namespace

PresetText DecodePresetText(const QByteArray& bytes)
{
    if (bytes.startsWith(Utf16LEMark))
        return Utf16Text(PresetEncoding::Utf16LE, bytes.mid(2), QStringDecoder::Utf16LE);
    if (bytes.startsWith(Utf16BEMark))
        return Utf16Text(PresetEncoding::Utf16BE, bytes.mid(2), QStringDecoder::Utf16BE);
    if (bytes.startsWith(Utf8Mark))
        return Utf8Text(PresetEncoding::Utf8WithMark, bytes.mid(3));
    return Utf8Text(PresetEncoding::Utf8, bytes);
}

QByteArray EncodePresetText(const PresetText& text)
{
    switch (text.encoding) {
    case PresetEncoding::Utf8WithMark: return Utf8Mark + Joined(text).toUtf8();
    case PresetEncoding::Utf16LE: return Utf16LEMark + Utf16Bytes(text, QStringEncoder::Utf16LE);
    case PresetEncoding::Utf16BE: return Utf16BEMark + Utf16Bytes(text, QStringEncoder::Utf16BE);
    case PresetEncoding::Utf8: break;
    }
    return Joined(text).toUtf8();
}
