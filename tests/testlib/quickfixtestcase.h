#pragma once

#include <testlib/benchreport.h>
#include <testlib/followsymbolproject.h>

#include <cppeditor/cppeditorplugin.h>
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppquickfixassistant.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cppsemanticinfo.h>

#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/idocument.h>
#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/genericproposal.h>
#include <texteditor/codeassist/genericproposalmodel.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/codeassist/quickfixfactory.h>
#include <texteditor/codeassist/quickfixoperation.h>
#include <texteditor/textdocument.h>

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QList>
#include <QMetaObject>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

// Outside any namespace, as the resource's init function is.
inline void quickFixTestCaseInitResources()
{
    // The MIME types of C and C++ files.
    Q_INIT_RESOURCE(cppeditor);
}

namespace TestLib {

// One file of a quick-fix case. Only the first file (the edited one) carries
// markers: one "@" is the cursor, two "@" select from the first (anchor) to
// the second. The expected text is the whole file after the operation; empty
// means it must stay as it was. A file with open = false is only written on
// disk, never opened in an editor.
struct QuickFixTestFile
{
    QString name;
    QByteArray original;
    QByteArray expected;
    bool open = true;
};

inline QuickFixTestFile quickFixFile(const QString &name, const QByteArray &original,
                                     const QByteArray &expected = QByteArray(), bool open = true)
{
    QuickFixTestFile file;
    file.name = name;
    file.original = original;
    file.expected = expected;
    file.open = open;
    return file;
}

// The real plugins, files below a temporary folder indexed by the real model
// manager, C++ editors opened through the editor manager, and quick-fix
// requests built the way the editor widget builds them. Each load starts a
// fresh case in a folder of its own.
class QuickFixTestCase
{
public:
    enum { TimeoutMs = 60000, LocalUsesTimeoutMs = 20000 };

    bool setUp(QString *error)
    {
        quickFixTestCaseInitResources();
        return m_project.setUp(error);
    }

    void tearDown()
    {
        m_widget = nullptr;
        m_project.tearDown();
    }

    bool load(const QList<QuickFixTestFile> &files, QString *error)
    {
        clearCase();
        if (files.isEmpty())
            return fail(error, QStringLiteral("no files"));
        ++m_caseNumber;
        m_files = files;

        QByteArray firstText = files.first().original;
        int anchor = -1;
        int position = -1;
        stripMarkers(&firstText, &anchor, &position);
        m_files.first().original = firstText;

        QStringList names;
        for (const QuickFixTestFile &file : qAsConst(m_files)) {
            if (!m_project.write(caseName(file.name), file.original))
                return fail(error, QStringLiteral("cannot write ") + path(file.name));
            names << caseName(file.name);
        }
        if (!m_project.index(names, TimeoutMs))
            return fail(error, QStringLiteral("the files were not indexed in time"));

        // The edited file last, so that its editor is the current one.
        for (int i = m_files.size() - 1; i >= 0; --i) {
            if (!m_files.at(i).open)
                continue;
            Core::IEditor *editor = Core::EditorManager::openEditor(path(m_files.at(i).name),
                                                                    "CppEditor.C++Editor");
            auto widget = editor
                    ? qobject_cast<CppEditor::Internal::CppEditorWidget *>(editor->widget())
                    : nullptr;
            if (!widget)
                return fail(error, QStringLiteral("no C++ editor for ") + m_files.at(i).name);
            if (i == 0)
                m_widget = widget;
        }
        if (!m_widget)
            return fail(error, QStringLiteral("the first file must be open"));

        if (anchor >= 0) {
            QTextCursor cursor = m_widget->textCursor();
            cursor.setPosition(anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            m_widget->setTextCursor(cursor);
            restartLocalUses();
        }

        if (!waitForSemanticInfo())
            return fail(error, QStringLiteral("no valid semantic info for ") + m_files.first().name);
        return true;
    }

    // The operations at the cursor in the order of the "&Refactor" menu:
    // factory registration order, then each factory's own order.
    QList<TextEditor::QuickFixOperation::Ptr> operations()
    {
        QList<TextEditor::QuickFixOperation::Ptr> result;
        const std::unique_ptr<TextEditor::GenericProposalModel> model = proposalModel();
        if (!model)
            return result;
        for (int i = 0; i < model->size(); ++i)
            result << model->proposalItem(i)->data().value<TextEditor::QuickFixOperation::Ptr>();
        return result;
    }

    QStringList offers()
    {
        QStringList texts;
        for (const TextEditor::QuickFixOperation::Ptr &operation : operations())
            texts << operation->description();
        return texts;
    }

    // The popup's order: the proposal model sorted as the popup sorts it.
    QStringList offersByPriority()
    {
        QStringList texts;
        const std::unique_ptr<TextEditor::GenericProposalModel> model = proposalModel();
        if (!model)
            return texts;
        if (model->isSortable(QString()))
            model->sort(QString());
        for (int i = 0; i < model->size(); ++i)
            texts << model->proposalItem(i)->text();
        return texts;
    }

    bool perform(const QString &description, QString *error)
    {
        const QList<TextEditor::QuickFixOperation::Ptr> ops = operations();
        for (const TextEditor::QuickFixOperation::Ptr &operation : ops) {
            if (operation->description() == description) {
                operation->perform();
                return true;
            }
        }
        QStringList texts;
        for (const TextEditor::QuickFixOperation::Ptr &operation : ops)
            texts << operation->description();
        return fail(error, QStringLiteral("no offer \"%1\"; offered: %2")
                    .arg(description, texts.isEmpty() ? QStringLiteral("nothing")
                                                      : QLatin1Char('"') + texts.join("\", \"")
                                                        + QLatin1Char('"')));
    }

    // Every file against its expected text: the editor's text for a file open
    // in an editor, the disk for the others (and the editor as well when the
    // operation opened one).
    bool matchesExpected(QString *diff)
    {
        for (const QuickFixTestFile &file : qAsConst(m_files)) {
            const QByteArray expected = file.expected.isEmpty() ? file.original : file.expected;
            const QString expectedText = QString::fromUtf8(expected);
            QTextDocument *document = editorDocument(file.name);
            if (file.open && !document)
                return fail(diff, file.name + QStringLiteral(": no open editor"));
            if (document && document->toPlainText() != expectedText) {
                return fail(diff, describeDifference(file.name + QStringLiteral(" (editor)"),
                                                     expectedText, document->toPlainText()));
            }
            if (!file.open) {
                QFile disk(path(file.name));
                if (!disk.open(QIODevice::ReadOnly))
                    return fail(diff, file.name + QStringLiteral(": cannot read from disk"));
                const QByteArray actual = disk.readAll();
                if (actual != expected) {
                    return fail(diff, describeDifference(file.name + QStringLiteral(" (disk)"),
                                                         expectedText, QString::fromUtf8(actual)));
                }
            }
        }
        return true;
    }

    // Load, perform the offer and compare every file, in one step.
    bool check(const QList<QuickFixTestFile> &files, const QString &description, QString *error)
    {
        return load(files, error) && perform(description, error) && matchesExpected(error);
    }

    CppEditor::Internal::CppEditorWidget *editorWidget() const { return m_widget; }

    QString path(const QString &name) const { return m_project.path(caseName(name)); }

    // The class names of the factories a request is offered to, in order.
    static QStringList factoryClassNames()
    {
        QStringList names;
        const auto provider = CppEditor::Internal::CppEditorPlugin::instance()->quickFixProvider();
        for (TextEditor::QuickFixFactory *factory : provider->quickFixFactories())
            names << QString::fromLatin1(factory->metaObject()->className());
        return names;
    }

    // "line N: expected ... / actual ..." and both texts in full.
    static QString describeDifference(const QString &what, const QString &expected,
                                      const QString &actual)
    {
        const QStringList expectedLines = expected.split(QLatin1Char('\n'));
        const QStringList actualLines = actual.split(QLatin1Char('\n'));
        int line = 0;
        while (line < expectedLines.size() && line < actualLines.size()
               && expectedLines.at(line) == actualLines.at(line)) {
            ++line;
        }
        const auto lineAt = [](const QStringList &lines, int i) {
            return i < lines.size() ? QLatin1Char('"') + lines.at(i) + QLatin1Char('"')
                                    : QStringLiteral("(no line)");
        };
        return QStringLiteral("%1 differs at line %2:\n  expected: %3\n  actual:   %4\n"
                              "--- expected ---\n%5\n--- actual ---\n%6\n---")
                .arg(what).arg(line + 1).arg(lineAt(expectedLines, line),
                                             lineAt(actualLines, line), expected, actual);
    }

    FollowSymbolProject &project() { return m_project; }

private:
    static bool fail(QString *error, const QString &text)
    {
        if (error)
            *error = text;
        return false;
    }

    QString caseName(const QString &name) const
    {
        return QStringLiteral("case%1/").arg(m_caseNumber) + name;
    }

    static void stripMarkers(QByteArray *text, int *anchor, int *position)
    {
        const int first = text->indexOf('@');
        if (first < 0)
            return;
        text->remove(first, 1);
        const int second = text->indexOf('@');
        if (second >= 0)
            text->remove(second, 1);
        // Positions count UTF-16 units, like the editor's.
        *anchor = QString::fromUtf8(text->left(first)).size();
        *position = second >= 0 ? QString::fromUtf8(text->left(second)).size() : *anchor;
    }

    // Local uses found before the cursor was put belong to another place:
    // hand the widget its info again with them cleared, so that they are
    // searched for at the cursor.
    void restartLocalUses()
    {
        if (!m_widget->isSemanticInfoValidExceptLocalUses())
            return;
        CppTools::SemanticInfo info = m_widget->semanticInfo();
        info.localUsesUpdated = false;
        info.localUses.clear();
        if (!QMetaObject::invokeMethod(m_widget, "updateSemanticInfo", Qt::DirectConnection,
                                       Q_ARG(CppTools::SemanticInfo, info))) {
            qWarning("The C++ editor widget has no updateSemanticInfo slot.");
        }
    }

    bool waitForSemanticInfo()
    {
        CppEditor::Internal::CppEditorWidget *widget = m_widget;
        if (!waitUntil([widget] { return widget->isSemanticInfoValidExceptLocalUses(); },
                       TimeoutMs)) {
            return false;
        }
        if (s_localUsesNeverReported)
            return true;
        if (waitUntil([widget] { return widget->isSemanticInfoValid(); }, LocalUsesTimeoutMs))
            return true;
        // Only a build whose use-selections updater never reports local uses
        // gets here; waiting for each case again would only slow the test.
        qWarning("The editor never reported local uses; going on without them.");
        s_localUsesNeverReported = true;
        return widget->isSemanticInfoValidExceptLocalUses();
    }

    // The items of the proposal a request of the widget gives, in the order
    // the processor made them; null when nothing is offered. The proposal
    // leaves its model to whoever shows it.
    std::unique_ptr<TextEditor::GenericProposalModel> proposalModel() const
    {
        if (!m_widget)
            return nullptr;
        removeOtherCases();
        const auto provider = CppEditor::Internal::CppEditorPlugin::instance()->quickFixProvider();
        const std::unique_ptr<TextEditor::IAssistProcessor> processor(provider->createProcessor());
        const std::unique_ptr<TextEditor::IAssistProposal> proposal(processor->perform(
                new CppEditor::Internal::CppQuickFixInterface(m_widget, TextEditor::Explicit)));
        if (!proposal)
            return nullptr;
        return std::unique_ptr<TextEditor::GenericProposalModel>(
                    static_cast<TextEditor::GenericProposalModel *>(proposal->model()));
    }

    QTextDocument *editorDocument(const QString &name) const
    {
        auto document = qobject_cast<TextEditor::TextDocument *>(
                    Core::DocumentModel::documentForFilePath(path(name)));
        return document ? document->document() : nullptr;
    }

    void clearCase()
    {
        m_widget = nullptr;
        if (!m_project.cppEditorPlugin)
            return;
        Core::EditorManager::closeAllEditors(false);
        // The last case's files only: each case has a folder of its own.
        QSet<QString> previousPaths;
        for (const QuickFixTestFile &file : qAsConst(m_files))
            previousPaths << path(file.name);
        CppTools::CppModelManager::instance()->removeFilesFromSnapshot(previousPaths);
        m_files.clear();
    }

    // A re-parse an earlier case's edit started can still bring its files
    // back after they were removed; their classes and definitions would
    // answer this case's lookups.
    void removeOtherCases() const
    {
        const QString root = QDir(m_project.path(QString())).absolutePath() + QLatin1Char('/');
        const QString own = QDir(m_project.path(caseName(QString()))).absolutePath()
                + QLatin1Char('/');
        static const QRegularExpression caseFolder(QStringLiteral("^case\\d+/"));
        QSet<QString> others;
        const CPlusPlus::Snapshot snapshot = CppTools::CppModelManager::instance()->snapshot();
        for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
            const QString file = it.key().toString();
            if (file.startsWith(root) && !file.startsWith(own)
                    && caseFolder.match(file.mid(root.size())).hasMatch()) {
                others << file;
            }
        }
        if (!others.isEmpty())
            CppTools::CppModelManager::instance()->removeFilesFromSnapshot(others);
    }

    static inline bool s_localUsesNeverReported = false;

    FollowSymbolProject m_project;
    QList<QuickFixTestFile> m_files;
    CppEditor::Internal::CppEditorWidget *m_widget = nullptr;
    int m_caseNumber = 0;
};

} // namespace TestLib
