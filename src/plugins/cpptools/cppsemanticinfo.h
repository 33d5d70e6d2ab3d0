#pragma once

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>
#include <texteditor/highlightingresult.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

namespace CPlusPlus { class Symbol; }

namespace CppTools {

// The fully checked document of what an editor shows, with the snapshot it
// was checked against and the editor revision it is for.
class SemanticInfo
{
public:
    struct Source {
        Source() = default;
        Source(const QString &fileName, const QByteArray &code, unsigned revision,
               const CPlusPlus::Snapshot &snapshot, bool force)
            : fileName(fileName), code(code), revision(revision), snapshot(snapshot), force(force)
        {}

        QString fileName;
        QByteArray code;
        unsigned revision = 0;
        CPlusPlus::Snapshot snapshot;
        bool force = false;
    };

    using Use = TextEditor::HighlightingResult;
    using LocalUseMap = QHash<CPlusPlus::Symbol *, QList<Use>>;

    unsigned revision = 0;
    // False when the check was cancelled part-way.
    bool complete = true;
    CPlusPlus::Snapshot snapshot;
    CPlusPlus::Document::Ptr doc;
    bool localUsesUpdated = false;
    LocalUseMap localUses;
};

} // namespace CppTools

Q_DECLARE_METATYPE(CppTools::SemanticInfo)
