#pragma once

#include <core/find/searchresultitem.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/texteditorfactory.h>
#include <utils/fileutils.h>

#include <QByteArrayList>

#include <map>
#include <set>

namespace Utils { class TreeViewComboBox; }
namespace tarn { class EditorOutline; }

namespace TarnProjectManager {

// Opens project files and include files in the Tarn editor.
class EditorFactory : public TextEditor::TextEditorFactory
{
    Q_OBJECT

public:
    explicit EditorFactory(QObject *parent = nullptr);
};

// Shown as "<directory>/<file>": every project file is called TARN.
class EditorDocument : public TextEditor::TextDocument
{
    Q_OBJECT

public:
    explicit EditorDocument(Core::Id id = Core::Id());

    OpenResult open(QString *errorString, const QString &fileName,
                    const QString &realFileName) override;
    bool save(QString *errorString, const QString &fileName = QString(),
              bool autoSave = false) override;
};

class Editor : public TextEditor::BaseTextEditor
{
    Q_OBJECT
};

class EditorWidget : public TextEditor::TextEditorWidget
{
    Q_OBJECT

public:
    explicit EditorWidget(QWidget *parent = nullptr);
    ~EditorWidget() override;

    void finalizeInitialization() override;
    Link linkAt(const QTextCursor &cursor, bool resolveTarget = true,
                bool inNextSplit = false) override;

    tarn::EditorOutline *outline() const { return m_outline; }
    Utils::TreeViewComboBox *outlineCombo() const { return m_combo; }

signals:
    void sigGotoSymbol(quint32 line, quint16 col);

public slots:
    void onFindUsages();

protected slots:
    void onDocReady(const Utils::FileName &oldName, const Utils::FileName &newName);
    void onCursor();
    void gotoSymbolInEditor();
    void updateToolTip();
    void onOpenEditor(const Core::SearchResultItem &item);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    Utils::TreeViewComboBox *m_combo = nullptr;
    tarn::EditorOutline *m_outline = nullptr;
};

namespace Internal {

// Where the path literal of a line starts when the cursor is at `pos`, and
// how many characters it has; false when there is none.
bool findPathUnderCursor(const QString &text, int pos, int *start, int *length);

// Usage places by file path, each (line, column field) once, in order.
using UsageCollection = std::map<QString, std::set<std::pair<int, int>>>;

// The file's bytes split at line feeds; carriage returns stay.
QByteArrayList linesOnDisk(const QString &filePath);
// Line `line` (1-based) up to its first zero byte; empty past the end.
QString usageLineText(const QByteArrayList &lines, int line);

} // namespace Internal
} // namespace TarnProjectManager
