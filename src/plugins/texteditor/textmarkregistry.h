#pragma once

#include <core/id.h>
#include <utils/fileutils.h>
#include <utils/theme.h>

#include <QHash>
#include <QObject>
#include <QSet>

namespace Core {
class IDocument;
class IEditor;
} // namespace Core

namespace TextEditor {

class TextMark;

namespace Internal {

// Keeps every mark by its file, so a mark waits for its file to open and
// follows renames; also holds the category colours. The text editor plugin
// makes the one instance; a test may make its own.
class TextMarkRegistry : public QObject
{
    Q_OBJECT

public:
    explicit TextMarkRegistry(QObject *parent = nullptr);
    ~TextMarkRegistry() override;

    static TextMarkRegistry *instance();

    // Also puts the mark into the open text document of its file.
    void add(TextMark *mark);
    bool remove(TextMark *mark);

    Utils::Theme::Color categoryColor(Core::Id category) const;
    bool categoryHasColor(Core::Id category) const;
    void setCategoryColor(Core::Id category, Utils::Theme::Color color);

private slots:
    void editorOpened(Core::IEditor *editor);
    void documentRenamed(Core::IDocument *document, const QString &oldName,
                         const QString &newName);
    void allDocumentsRenamed(const QString &oldName, const QString &newName);

private:
    QHash<Utils::FileName, QSet<TextMark *>> m_marks;
    QHash<Core::Id, Utils::Theme::Color> m_colors;
};

} // namespace Internal
} // namespace TextEditor
