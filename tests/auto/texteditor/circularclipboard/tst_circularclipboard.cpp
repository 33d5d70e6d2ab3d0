#include <texteditor/circularclipboard.h>
#include <texteditor/circularclipboardassist.h>
#include <texteditor/codeassist/assistinterface.h>
#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/genericproposal.h>
#include <texteditor/codeassist/genericproposalmodel.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <extensionsystem/pluginmanager.h>

#include <QClipboard>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using namespace TextEditor::Internal;
using ExtensionSystem::PluginManager;

namespace {

const char blockTextType[] = "application/vnd.vortane.blocktext";
const int historySize = 10;

CircularClipboard *history()
{
    return CircularClipboard::instance();
}

QMimeData *textData(const QString &text)
{
    auto data = new QMimeData;
    data->setText(text);
    return data;
}

// The history is the process's own: ten fillers push out what earlier tests
// left, so that each test starts from the same ten entries.
void resetHistory()
{
    for (int i = 0; i < historySize; ++i)
        history()->collect(textData(QStringLiteral("filler %1").arg(i)));
    history()->toLastCollect();
}

void collectTexts(const QStringList &texts)
{
    for (const QString &text : texts)
        history()->collect(textData(text));
}

// Newest first, as next() hands them out after toLastCollect.
QStringList historyTexts()
{
    history()->toLastCollect();
    QStringList texts;
    for (int i = 0; i < history()->size(); ++i)
        texts.append(history()->next()->text());
    history()->toLastCollect();
    return texts;
}

QStringList fillers(int newest, int count)
{
    QStringList texts;
    for (int i = newest; i > newest - count; --i)
        texts.append(QStringLiteral("filler %1").arg(i));
    return texts;
}

} // namespace

class tst_CircularClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void collect_data();
    void collect();
    void nextWrapsAndRestarts();
    void proposalListsNewestFirst();
    void itemText_data();
    void itemText();
    void choosingPastesAndMovesToFront();
    void pastedDataIsACopy();

private:
    GenericProposalModel *propose();

    // A document reads its default codec from the settings.
    std::unique_ptr<PluginManager> m_pluginManager;
    QTemporaryDir m_dir;
    TextDocumentPtr m_document;
    std::unique_ptr<TextEditorWidget> m_widget;
    std::unique_ptr<IAssistProposal> m_proposal;
};

void tst_CircularClipboard::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(core);
    QVERIFY(m_dir.isValid());
    m_pluginManager = std::make_unique<PluginManager>();
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));

    QCOMPARE(history()->size(), 0);
    QVERIFY(!history()->next());
}

void tst_CircularClipboard::init()
{
    resetHistory();
    m_document = TextDocumentPtr::create();
    m_widget = std::make_unique<TextEditorWidget>();
    m_widget->setTextDocument(m_document);
}

void tst_CircularClipboard::cleanup()
{
    m_proposal.reset();
    m_widget.reset();
    m_document.reset();
}

// The processor's proposal for the current history, sorted as the popup shows it.
GenericProposalModel *tst_CircularClipboard::propose()
{
    ClipboardAssistProvider provider;
    if (provider.runType() != IAssistProvider::Synchronous)
        return nullptr;
    const std::unique_ptr<IAssistProcessor> processor(provider.createProcessor());
    const int position = m_widget->textCursor().position();
    m_proposal.reset(processor->perform(
        new AssistInterface(m_document->document(), position, QString(), Explicit)));
    if (!m_proposal || m_proposal->basePosition() != position)
        return nullptr;
    auto model = dynamic_cast<GenericProposalModel *>(m_proposal->model());
    if (model) {
        model->reset();
        model->sort(QString());
    }
    return model;
}

void tst_CircularClipboard::collect_data()
{
    QTest::addColumn<QStringList>("collected");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("newest-first") << QStringList{"a", "b"}
                                  << QStringList{"b", "a"} + fillers(9, 8);
    QTest::newRow("same-text-moves-to-front") << QStringList{"a", "b", "a"}
                                              << QStringList{"a", "b"} + fillers(9, 8);
    QTest::newRow("same-text-as-an-older-entry") << QStringList{"filler 3"}
                                                 << fillers(3, 1) + fillers(9, 6) + fillers(2, 3);
    QTest::newRow("eleventh-drops-the-oldest")
        << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}
        << QStringList{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
}

void tst_CircularClipboard::collect()
{
    QFETCH(QStringList, collected);
    QFETCH(QStringList, expected);

    collectTexts(collected);
    QCOMPARE(historyTexts(), expected);
}

void tst_CircularClipboard::nextWrapsAndRestarts()
{
    collectTexts({"older", "newer"});

    QCOMPARE(history()->next()->text(), QString("newer"));
    QCOMPARE(history()->next()->text(), QString("older"));
    for (int i = 2; i < historySize; ++i)
        history()->next();
    QCOMPARE(history()->next()->text(), QString("newer"));
    QCOMPARE(history()->next()->text(), QString("older"));

    history()->toLastCollect();
    QCOMPARE(history()->next()->text(), QString("newer"));

    // Round and round: always the next entry, never past the end.
    const QStringList expected = historyTexts();
    for (int i = 0; i < 3 * historySize; ++i)
        QCOMPARE(history()->next()->text(), expected.at(i % historySize));

    // Nothing to collect is no entry.
    history()->collect(QSharedPointer<const QMimeData>());
    QCOMPARE(historyTexts(), expected);
}

void tst_CircularClipboard::proposalListsNewestFirst()
{
    collectTexts({"older", "newer"});

    GenericProposalModel *model = propose();
    QVERIFY(model);
    QCOMPARE(model->size(), historySize);
    QCOMPARE(model->text(0), QString("newer"));
    QCOMPARE(model->text(1), QString("older"));
    QCOMPARE(model->text(2), QString("filler 9"));
    QVERIFY(!model->icon(0).isNull());

    ClipboardAssistProvider provider;
    const std::unique_ptr<IAssistProcessor> processor(provider.createProcessor());
    QVERIFY(!processor->perform(nullptr));

    // Typing filters the entries like completions.
    model->filter("ol");
    QCOMPARE(model->size(), 1);
    QCOMPARE(model->text(0), QString("older"));
}

void tst_CircularClipboard::itemText_data()
{
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("shown");

    const QString eighty = QString(79, 'x') + 'y';
    QTest::newRow("short") << "int a;" << "int a;";
    QTest::newRow("eighty-characters") << eighty << eighty;
    QTest::newRow("longer-is-cut") << eighty + "z" << eighty + "...";
    QTest::newRow("line-breaks-become-blanks") << "  if (a)\n\t\treturn;\r\n" << "if (a) return;";
    // Characters, not UTF-16 units: a pair is never split.
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("cut-keeps-pair-whole") << QString(79, 'x') + pair + "tail"
                                          << QString(79, 'x') + pair + "...";
    QTest::newRow("eighty-characters-with-pairs") << QString(78, 'x') + pair + pair
                                                  << QString(78, 'x') + pair + pair;
    QTest::newRow("cut-after-simplifying") << QString(100, ' ') + eighty + "\n\n"
                                           << eighty;
}

void tst_CircularClipboard::itemText()
{
    QFETCH(QString, copied);
    QFETCH(QString, shown);

    collectTexts({copied});
    GenericProposalModel *model = propose();
    QVERIFY(model);
    QCOMPARE(model->text(0), shown);
    QCOMPARE(model->proposalItem(0)->text(), shown);
}

void tst_CircularClipboard::choosingPastesAndMovesToFront()
{
    m_document->document()->setPlainText("[]");
    QTextCursor cursor = m_widget->textCursor();
    cursor.setPosition(1);
    m_widget->setTextCursor(cursor);
    collectTexts({"first", "second"});

    GenericProposalModel *model = propose();
    QVERIFY(model);
    QCOMPARE(model->text(1), QString("first"));
    model->proposalItem(1)->apply(m_widget.get(), 1);

    QCOMPARE(m_document->document()->toPlainText(), QString("[first]"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("first"));
    QCOMPARE(historyTexts().mid(0, 3), (QStringList{"first", "second", "filler 9"}));

    // The next circular paste lists the chosen entry first.
    model = propose();
    QVERIFY(model);
    QCOMPARE(model->text(0), QString("first"));
    QCOMPARE(model->text(1), QString("second"));
}

// The system clipboard owns what it is given and deletes it when replaced;
// the history's entry must survive that, with its block text.
void tst_CircularClipboard::pastedDataIsACopy()
{
    auto data = new QMimeData;
    data->setText("ab\ncd");
    data->setHtml("<b>ab</b>");
    data->setData(blockTextType, "ab\ncd");
    history()->collect(data);
    collectTexts({"other"});

    GenericProposalModel *model = propose();
    QVERIFY(model);
    QCOMPARE(model->text(1), QString("ab cd"));
    model->proposalItem(1)->apply(m_widget.get(), 0);

    const QMimeData *pasted = QGuiApplication::clipboard()->mimeData();
    QVERIFY(pasted);
    QVERIFY(pasted != data);
    QCOMPARE(pasted->text(), QString("ab\ncd"));
    QVERIFY(pasted->html().contains("<b>ab</b>"));
    QCOMPARE(pasted->data(blockTextType), QByteArray("ab\ncd"));

    QGuiApplication::clipboard()->setText("replaced");
    QCOMPARE(history()->next()->data(blockTextType), QByteArray("ab\ncd"));
}

QTEST_MAIN(tst_CircularClipboard)

#include "tst_circularclipboard.moc"
