// The code model on a few files of the Debian corpus (debiancorpus.h:
// googletest's sources and headers, our programs over the standard library
// and two header-only libraries), each indexed as a project of its own and
// opened in a C++ editor. At the positions debian-pins.tsv lists, F2 must
// reach the entity clangd-14 reaches (its definition answer, or the
// declaration it names for the same entity), and completion must list every
// member name clangd lists. The answers were recorded from clangd, not run
// here; rows the model got wrong when they were recorded are expected
// failures with the reason, so a fix shows as an unexpected pass. To mark
// the rows that pass now as ok (no row turns from ok to failing that way):
//     cd build && VORTANE_UPDATE_EXPECTED=1 ctest -R '^debiancorpus$'
// New positions and clangd's answers come from
//     bench_cppagreement --corpus debian --record-pins FILE

#include "debiancorpus.h"

#include <testlib/cppagreement.h>
#include <testlib/followsymbolproject.h>
#include <testlib/goldenfile.h>
#include <testlib/requiretool.h>

#include <QFile>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using CppEditor::Internal::CppEditorWidget;
using TestLib::AgreementPlace;

namespace {

// A file of the corpus, as the pins name it.
QString corpusPath(const QString &name)
{
    const QString programs = QStringLiteral("programs/");
    if (name.startsWith(programs))
        return DebianCorpus::programsRoot() + '/' + name.mid(programs.size());
    return name;
}

// "FILE:LINE" or "nothing".
AgreementPlace pinnedPlace(const QString &text)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (text == QLatin1String("nothing") || colon < 0)
        return {};
    return AgreementPlace::at(corpusPath(text.left(colon)), text.mid(colon + 1).toInt());
}

QString placeText(const AgreementPlace &place)
{
    return place.isEmpty() ? QStringLiteral("nothing")
                           : QStringLiteral("%1:%2").arg(DebianCorpus::shortName(place.file))
                                     .arg(place.line);
}

} // namespace

class tst_DebianCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void f2_data();
    void f2();
    void completion_data();
    void completion();
    void cleanupTestCase();

private:
    void addRows(const char *kind);
    void expectState(const QStringList &row, bool passes);
    CppEditorWidget *editorFor(const QString &file);
    int positionOf(CppEditorWidget *widget, int line, int column, const QString &text);

    TestLib::FollowSymbolProject m_project;
    QList<QStringList> m_rows;
    QByteArray m_header;
    QSet<QString> m_nowPassing; // rows recorded as failing, by their first five fields
    std::unique_ptr<CppModelIndex::Run> m_part;
    QString m_openFile;
    CppEditorWidget *m_widget = nullptr;
};

void tst_DebianCorpus::initTestCase()
{
    const QString missing = DebianCorpus::missingPackage();
    VORTANE_REQUIRE_TOOL(missing.isEmpty(), qPrintable(missing));
    QFile pins(QStringLiteral(DEBIAN_PINS_FILE));
    QVERIFY2(pins.open(QIODevice::ReadOnly), DEBIAN_PINS_FILE);
    for (const QByteArray &line : pins.readAll().split('\n')) {
        if (line.startsWith('#'))
            m_header += line + '\n';
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        const int expected = fields.first() == QLatin1String("f2") ? 8 : 7;
        QVERIFY2(fields.size() == expected, line.constData());
        m_rows << fields;
    }
    QVERIFY(!m_rows.isEmpty());
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
}

void tst_DebianCorpus::cleanupTestCase()
{
    Core::EditorManager::closeAllEditors(false);
    m_part.reset();
    m_project.tearDown();
    if (!TestLib::updatingGoldenFiles() || m_nowPassing.isEmpty())
        return;
    QByteArray text = m_header;
    for (QStringList row : qAsConst(m_rows)) {
        if (m_nowPassing.contains(row.mid(0, 5).join(QLatin1Char('\t'))))
            row.last() = QStringLiteral("ok");
        text += row.join(QLatin1Char('\t')).toUtf8() + '\n';
    }
    QVERIFY2(TestLib::writeGoldenFile(QStringLiteral(DEBIAN_PINS_FILE), text), DEBIAN_PINS_FILE);
}

// A row recorded as failing is an expected failure, with the reason.
void tst_DebianCorpus::expectState(const QStringList &row, bool passes)
{
    if (row.last() == QLatin1String("ok"))
        return;
    if (TestLib::updatingGoldenFiles()) {
        if (passes)
            m_nowPassing.insert(row.mid(0, 5).join(QLatin1Char('\t')));
        else
            QEXPECT_FAIL("", qPrintable(row.last()), Continue);
        return;
    }
    QEXPECT_FAIL("", qPrintable(row.last()), Continue);
}

void tst_DebianCorpus::addRows(const char *kind)
{
    QTest::addColumn<QStringList>("row");
    for (const QStringList &row : qAsConst(m_rows)) {
        if (row.first() == QLatin1String(kind)) {
            const QString name = QStringLiteral("%1:%2:%3 %4")
                                     .arg(row.at(1), row.at(2), row.at(3), row.at(4));
            QTest::newRow(qPrintable(name)) << row;
        }
    }
}

// The files come in order: each is indexed and opened once.
CppEditorWidget *tst_DebianCorpus::editorFor(const QString &file)
{
    if (file == m_openFile)
        return m_widget;
    Core::EditorManager::closeAllEditors(false);
    m_widget = nullptr;
    m_part.reset();
    m_openFile = file;
    m_part = std::make_unique<CppModelIndex::Run>(DebianCorpus::options(file), QStringList{file});
    if (!CppModelIndex::waitFor(m_part->start(), 300000))
        return nullptr;
    Core::IEditor *editor = Core::EditorManager::openEditor(file, "CppEditor.C++Editor");
    auto widget = editor ? qobject_cast<CppEditorWidget *>(editor->widget()) : nullptr;
    if (!widget || !TestLib::waitUntil([widget] {
            return widget->isSemanticInfoValidExceptLocalUses();
        }, 300000)) {
        return nullptr;
    }
    m_widget = widget;
    return widget;
}

// Line from 1, column in UTF-16 units from 0; -1 where the text is not
// there any more.
int tst_DebianCorpus::positionOf(CppEditorWidget *widget, int line, int column,
                                 const QString &text)
{
    const QTextBlock block = widget->document()->findBlockByNumber(line - 1);
    if (!block.isValid() || block.text().mid(column, text.size()) != text)
        return -1;
    return block.position() + column;
}

void tst_DebianCorpus::f2_data()
{
    addRows("f2");
}

void tst_DebianCorpus::f2()
{
    QFETCH(QStringList, row);
    const QString file = corpusPath(row.at(1));
    const int line = row.at(2).toInt();
    const QString name = row.at(4);
    CppEditorWidget *widget = editorFor(file);
    QVERIFY2(widget, qPrintable(file + QLatin1String(": not indexed and open in time")));
    const int position = positionOf(widget, line, row.at(3).toInt(), name);
    QVERIFY2(position >= 0, qPrintable(name + QLatin1String(" is not there")));

    const AgreementPlace own = TestLib::modelF2(widget, position);
    const AgreementPlace definition = pinnedPlace(row.at(5));
    const AgreementPlace declaration = pinnedPlace(row.at(6));
    const TestLib::F2Outcome outcome = TestLib::compareF2(
            CppTools::CppModelManager::instance()->snapshot(), name, own, definition,
            [&declaration] { return declaration; }, AgreementPlace::at(file, line));
    expectState(row, TestLib::agreesOnEntity(outcome));
    QVERIFY2(TestLib::agreesOnEntity(outcome),
             qPrintable(QStringLiteral("%1: ours %2, clangd's %3 (declaration %4)")
                            .arg(QLatin1String(TestLib::f2OutcomeName(outcome)), placeText(own),
                                 row.at(5), row.at(6))));
}

void tst_DebianCorpus::completion_data()
{
    addRows("completion");
}

void tst_DebianCorpus::completion()
{
    QFETCH(QStringList, row);
    const QString file = corpusPath(row.at(1));
    const QString written = row.at(4);
    CppEditorWidget *widget = editorFor(file);
    QVERIFY2(widget, qPrintable(file + QLatin1String(": not indexed and open in time")));
    // The column is right after the operator, which the written name follows.
    const QString op = written.startsWith(QLatin1Char('.')) ? written.left(1) : written.left(2);
    const int column = row.at(3).toInt();
    const int operatorAt = positionOf(widget, row.at(2).toInt(), column - op.size(), op);
    QVERIFY2(operatorAt >= 0, qPrintable(op + QLatin1String(" is not there")));

    const QSet<QString> own = TestLib::modelCompletion(widget, file, operatorAt + op.size());
    QStringList missing;
    for (const QString &name : row.at(5).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!own.contains(name))
            missing << name;
    }
    expectState(row, missing.isEmpty());
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing ") + missing.join(' ')));
}

QTEST_MAIN(tst_DebianCorpus)

#include "tst_debiancorpus.moc"
