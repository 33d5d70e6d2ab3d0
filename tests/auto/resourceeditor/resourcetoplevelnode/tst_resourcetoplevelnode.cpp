#include <resourceeditor/resourcetoplevelnode.h>

#include <projectexplorer/filenode.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using ResourceEditor::ResourceTopLevelNode;

class tst_ResourceTopLevelNode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listedFiles_data();
    void listedFiles();
    void update();
};

void tst_ResourceTopLevelNode::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_ResourceTopLevelNode::listedFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("two-prefixes")
        << QByteArray("<RCC><qresource prefix=\"/a\"><file>x.png</file></qresource>"
                      "<qresource prefix=\"/b\"><file alias=\"y\">img/y.png</file></qresource></RCC>")
        << QStringList({"/r/x.png", "/r/img/y.png"});
    QTest::newRow("cleaned-and-once")
        << QByteArray("<RCC><qresource><file> ./a/../x.png </file><file>x.png</file>"
                      "<file>/abs/z.txt</file><file></file></qresource></RCC>")
        << QStringList({"/r/x.png", "/abs/z.txt"});
    QTest::newRow("other-elements-skipped")
        << QByteArray("<RCC><other><file>no.png</file></other>"
                      "<qresource><note/><file>yes.png</file></qresource></RCC>")
        << QStringList({"/r/yes.png"});
    QTest::newRow("broken-keeps-before")
        << QByteArray("<RCC><qresource><file>a.png</file><file>b.png</fil")
        << QStringList({"/r/a.png"});
    QTest::newRow("not-a-collection") << QByteArray("<html><file>a.png</file></html>")
                                      << QStringList();
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void tst_ResourceTopLevelNode::listedFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, files);
    QCOMPARE(ResourceTopLevelNode::listedFiles(contents, "/r"), files);
}

// Entries that stay keep their nodes; the others come and go with the file.
void tst_ResourceTopLevelNode::update()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("res.qrc");
    const auto write = [&path](const QByteArray &text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    QVERIFY(write("<RCC><qresource><file>a.png</file><file>b.png</file></qresource></RCC>"));
    ProjectExplorer::FolderNode parent(Utils::FileName::fromString(dir.path()));
    auto node = new ResourceTopLevelNode(Utils::FileName::fromString(path), &parent);
    parent.addFolderNodes({node});
    QCOMPARE(node->displayName(), QString("res.qrc"));
    QCOMPARE(node->parentProjectNode(), &parent);
    node->update();
    QCOMPARE(node->fileNodes().size(), 2);
    ProjectExplorer::FileNode *kept = nullptr;
    for (ProjectExplorer::FileNode *file : node->fileNodes()) {
        if (file->path().toString() == dir.filePath("b.png"))
            kept = file;
    }
    QVERIFY(kept);

    QVERIFY(write("<RCC><qresource><file>b.png</file><file>c.png</file></qresource></RCC>"));
    node->update();
    QStringList paths;
    for (ProjectExplorer::FileNode *file : node->fileNodes())
        paths << file->path().fileName();
    paths.sort();
    QCOMPARE(paths, QStringList({"b.png", "c.png"}));
    QVERIFY(node->fileNodes().contains(kept));

    QVERIFY(QFile::remove(path));
    node->update();
    QVERIFY(node->fileNodes().isEmpty());
}

QTEST_GUILESS_MAIN(tst_ResourceTopLevelNode)

#include "tst_resourcetoplevelnode.moc"
