#pragma once

#include <core/find/findflags.h>

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace TextEditor::Internal {

// What a file search was started with, kept as the user data of its
// results so that searching again and opening a hit can read it back.
class FileFindParameters
{
public:
    QString text;
    Core::FindFlags flags;
    QStringList nameFilters;
    QVariant additionalParameters;
};

} // namespace TextEditor::Internal

Q_DECLARE_METATYPE(TextEditor::Internal::FileFindParameters)
