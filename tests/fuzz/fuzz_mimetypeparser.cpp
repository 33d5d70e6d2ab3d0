// A MIME definition file read whole, its magic rules run over the input and
// its globs over names. With an odd first byte the rest is a part of a file
// instead, repeated with "@" numbered until the file is large enough to be
// read in pieces: that read must give what one reading gives, warnings and
// error included.

#include "fuzzapplication.h"

#include <auto/utils/mimetestsupport/mimedescription.h>

#include <utils/mimetypes/mimeglobpattern_p.h>
#include <utils/mimetypes/mimemagicrulematcher_p.h>
#include <utils/mimetypes/mimetypeparser_p.h>

#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace Utils::Internal;
using MimeTest::describe;

namespace {

QStringList recordedWarnings;

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        recordedWarnings.append(message);
}

MimeDefinitions readWhole(const QByteArray &xml, const QString &fileName)
{
    MimeDefinitions result;
    MimeDefinitionsParser parser(result);
    result.ok = parser.parse(xml, fileName, &result.errorMessage);
    return result;
}

void readInPieces(const QByteArray &part, bool fourPieces)
{
    static QTemporaryDir dir;
    const QString fileName = dir.filePath("large.xml");
    QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE mime-info [\n"
                     "<!ENTITY ext \"*.entity\">\n]>\n<mime-info "
                     "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    const int size = fourPieces ? 1100 * 1024 : 540 * 1024;
    for (int i = 0; xml.size() < size; ++i)
        xml += QByteArray(part).replace('@', QByteArray::number(i));
    xml += "</mime-info>\n";
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(xml) != xml.size())
        std::abort();
    file.close();

    recordedWarnings.clear();
    const MimeDefinitions whole = readWhole(xml, fileName);
    const QStringList wholeWarnings = recordedWarnings;
    recordedWarnings.clear();
    const MimeDefinitions pieces = MimeDefinitions::read(fileName);
    if (describe(pieces, recordedWarnings) != describe(whole, wholeWarnings))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    qInstallMessageHandler(recordWarning);
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    if (data[0] & 1) {
        if (rest.isEmpty())
            return 0;
        readInPieces(rest, data[0] & 2);
        return 0;
    }

    const MimeDefinitions definitions = readWhole(rest, "fuzz.xml");
    const QStringList names{QString::fromLatin1(rest.left(64)), "a.tar.gz", "Makefile", ".x", ""};
    for (const MimeDefinitions::Definition &definition : definitions.definitions) {
        for (const MimeMagicRuleMatcher &matcher : definition.magicMatchers)
            matcher.matches(rest);
        for (const MimeGlobPattern &glob : definition.globs) {
            for (const QString &name : names)
                glob.matchFileName(name);
        }
    }
    return 0;
}
