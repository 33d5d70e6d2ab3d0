#pragma once

#include <QFlags>
#include <QMetaType>
#include <QTextDocument>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace Core {

enum FindFlag {
    FindBackward = 0x01,
    FindCaseSensitive = 0x02,
    FindWholeWords = 0x04,
    FindRegularExpression = 0x08,
    FindPreserveCase = 0x10
};
Q_DECLARE_FLAGS(FindFlags, FindFlag)

// The text document's own search knows backward, case and whole words only.
QTextDocument::FindFlags textDocumentFlagsForFindFlags(FindFlags flags);

// The flags as the booleans "Backward" to "PreserveCase" of the settings'
// current group; missing keys read as false.
FindFlags readFindFlags(QSettings *settings);
void writeFindFlags(QSettings *settings, FindFlags flags);

} // namespace Core

Q_DECLARE_OPERATORS_FOR_FLAGS(Core::FindFlags)
Q_DECLARE_METATYPE(Core::FindFlags)
