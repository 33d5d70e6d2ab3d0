// The list of downloadable syntax definitions, as a server sends it, and the
// metadata a definition file declares, read from the same bytes.

#include "fuzzapplication.h"

#include <texteditor/generichighlighter/definitionmetadata.h>
#include <texteditor/generichighlighter/manager.h>
#include <utils/xmlentityreferences.h>

#include <QBuffer>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

using namespace TextEditor::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     int(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Manager *manager = Manager::instance();
    const QList<DefinitionMetaDataPtr> entries = manager->readAvailableDefinitions(&buffer);
    for (const DefinitionMetaDataPtr &entry : entries) {
        // Later entries replace earlier ones of the same name.
        if (manager->availableDefinition(entry->name) != entry || entry->fileName.contains('/'))
            std::abort();
    }

    const QString path = FuzzSupport::writeInputFile("definition.xml", data, size);
    // Only a file that refers to its entities too often is refused.
    QString error;
    if (!DefinitionMetaData::read(QFileInfo(path), &error)
        && error != Utils::XmlEntityReferences::refusal(QFileInfo(path).absoluteFilePath())) {
        std::abort();
    }
    return 0;
}
