/*
 * Runs the quick fix that inserts virtual functions from base classes against small C++ sources,
 * from matching at the cursor to the text left on disk. A case loads its files, with '@' marking
 * the cursor, and hands a scripted dialog to a fresh factory, whose match yields no operation or
 * one. Matching alone already fills the dialog's class model, so some tests stop there and compare
 * its rows. Others perform the operation, which asks the dialog for its choices and then writes,
 * and compare the files with the expected text. The factory of the current case keeps the dialog
 * alive, so a case must finish with both before the next request replaces them.
 */
#include <cppeditor/cppinsertvirtualmethods.h>
#include <cppeditor/cppinsertvirtualmethodsdialog.h>

#include <testlib/quickfixtestcase.h>

#include <core/icore.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace CppEditor::Internal;
using TestLib::QuickFixTestFile;
using TestLib::quickFixFile;
using Files = QList<QuickFixTestFile>;

// Qt can only carry QList<QuickFixTestFile> in a QVariant, as the "files" column of the data
// tables needs, once the element type is a declared metatype.
Q_DECLARE_METATYPE(QuickFixTestFile)

namespace {

// Answers the dialog the way a user would click it, without a modal loop.
class ScriptedDialog : public InsertVirtualMethodsDialog
{
public:
    // Stands in for the user: it records what the dialog offers, applies the script to the real
    // widgets and model, and returns at once. The script fields must therefore be filled in before
    // perform() is called on the operation.
    bool collectChoices() override
    {
        // Comes before any widget is touched, so the modes recorded below are the prepared ones
        // and the scripted values are not overwritten by the preparation.
        prepare();
        ++runs;
        offeredModes.clear();
        for (int i = 0; i < m_insertMode->count(); ++i)
            offeredModes << m_insertMode->itemData(i).toInt();
        // findData() gives -1 for a mode that is not in the box, which leaves the box without a
        // current entry; perform() also compares offeredModes, so such a case shows up there.
        m_insertMode->setCurrentIndex(m_insertMode->findData(mode));
        m_virtualKeyword->setChecked(insertVirtual);
        // An empty overrideText means the box is unchecked, and the combo box then keeps the text
        // it already had.
        m_overrideReplacementCheckBox->setChecked(!overrideText.isEmpty());
        if (!overrideText.isEmpty())
            m_overrideReplacementComboBox->setEditText(overrideText);
        // The filter is set before the clicks, while the clicks address the unfiltered model. That
        // lets a case check a row which the filter hides.
        m_filter->setText(filterText);
        // "class/function" rows clicked, as in the unfiltered tree.
        InsertVirtualMethodsModel *model = classesModel();
        // "0/2" is the third function of the first class. A plain "0" has a single part and so
        // addresses the class row itself.
        for (const QString &click : clicks) {
            const QStringList parts = click.split(QLatin1Char('/'));
            const QModelIndex classIndex = model->index(parts.at(0).toInt(), 0);
            const QModelIndex index = parts.size() > 1
                    ? model->index(parts.at(1).toInt(), 0, classIndex) : classIndex;
            // A class row with only some functions checked reports partially checked, which is not
            // Qt::Checked, so a click checks all of them. Only a fully checked row is unchecked by
            // a click.
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        // False plays the part of the Cancel button; the choices above have been applied to the
        // widgets all the same.
        return accept;
    }

    // One of the InsertVirtualMethodsOp modes, matched against the item data of the mode box and
    // not against its position.
    int mode = InsertVirtualMethodsOp::DeclarationsOnly;
    bool insertVirtual = false;
    QString overrideText;
    // Text for the dialog's filter field; it narrows what is shown but must not change what is
    // written.
    QString filterText;
    QStringList clicks;
    bool accept = true;
    // Counts the calls of collectChoices(), so a test can prove that performing the operation asks
    // exactly once.
    int runs = 0;
    // Item data of the mode box in display order, taken anew on each run and before the script
    // selects a mode.
    QList<int> offeredModes;
};

// "Class: text" per function row, with "[x]" for checked and "(in class)".
QStringList rows(const InsertVirtualMethodsModel *model)
{
    // Reads the model directly, so rows hidden by a filter would be listed too. For baseB the
    // first row becomes "B: f(int) = 0 : void [x]": the class text, then the function text, then
    // the marks, with "[x]" ahead of "(in class)".
    QStringList result;
    for (const ClassItem *classItem : model->classes) {
        for (const FunctionItem *function : classItem->functions) {
            QString row = classItem->text + QLatin1String(": ") + function->text;
            if (function->checked)
                row += QLatin1String(" [x]");
            if (function->presentInClass)
                row += QLatin1String(" (in class)");
            result << row;
        }
    }
    return result;
}

// One function for each rule the tables lean on: f is pure and so starts checked, g is const and
// not pure, the destructor never gets a row, and h is protected and so needs another access label.
const QByteArray baseB =
        "class B\n{\npublic:\n    virtual void f(int a) = 0;\n    virtual int g() const;\n"
        "    virtual ~B();\nprotected:\n    virtual void h();\n};\n\n";

// A mocking macro declares the function with a return type and parameters
// of its own, which compare as another signature.
const QByteArray mocking =
        "template <class F> struct Function { typedef void Result; };\n"
        "template <class F> struct Mocker { int calls; };\n"
        "#define MOCK(ret, name, params) \\\n"
        "    typename Function<ret params>::Result name params override {} \\\n"
        "    mutable Mocker<ret params> mocker_##name\n";

} // namespace

// Insert virtual functions on the real code model and editors, with files on
// disk; the dialog is answered by a scripted subclass.
class tst_InsertVirtualMethods : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot before all others and cleanupTestCase() after them. A slot with a
    // companion named with "_data" runs once for each row that the companion adds.
    void initTestCase();
    void cleanupTestCase();

    void offers_data();
    void offers();
    void collected_data();
    void collected();
    void perform_data();
    void perform();
    void cancelWritesNothing();
    void unwritableHeaderLeavesSourceAlone();
    void collectingManyFunctions();

private:
    // Returns false with the error set when the files cannot be loaded; an empty result with true
    // means the quick fix was simply not offered.
    bool request(const Files &files, ScriptedDialog *dialog,
                 TextEditor::QuickFixOperations *result, QString *error);

    // Declared ahead of m_factory because members are destroyed in reverse order, so the factory
    // goes first even if cleanupTestCase() did not run to its end.
    TestLib::QuickFixTestCase m_case;
    // Owns the dialog of the current case, as the plugin's factory does.
    std::unique_ptr<InsertVirtualMethods> m_factory;
};

void tst_InsertVirtualMethods::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, which could not load a file without
    // the set-up case.
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_InsertVirtualMethods::cleanupTestCase()
{
    // The factory and the dialog it owns are released while the environment they were created in
    // still stands; tearing down first would reverse that order.
    m_factory.reset();
    m_case.tearDown();
}

// Loads the files, then matches a new factory at the cursor of the editor. Replacing m_factory
// destroys the dialog of the previous request, so no dialog pointer or operation from an earlier
// call may be used afterwards.
bool tst_InsertVirtualMethods::request(const Files &files, ScriptedDialog *dialog,
                                       TextEditor::QuickFixOperations *result, QString *error)
{
    if (!m_case.load(files, error))
        return false;
    // The factory is kept in a member and not in a local because callers read the dialog, and
    // perform the operation that uses it, after this function has returned.
    m_factory = std::make_unique<InsertVirtualMethods>(dialog);
    // Built after loading, since it takes the editor widget and with it the cursor position of the
    // files just opened.
    const CppQuickFixInterface interface(m_case.editorWidget(), TextEditor::Explicit);
    m_factory->match(interface, *result);
    return true;
}

// Rows vary either where the cursor stands or what is left to insert. The fix is offered on the
// class name and on a plain base name, and only if at least one function is not yet declared.
void tst_InsertVirtualMethods::offers_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<bool>("offered");

    QTest::newRow("class name")
            << Files{quickFixFile("a.h", baseB + "class @D : public B\n{\n};\n")} << true;
    QTest::newRow("base name")
            << Files{quickFixFile("a.h", baseB + "class D : public @B\n{\n};\n")} << true;
    // The cursor stands behind the last letter of the name, which still counts as being on it.
    QTest::newRow("end of the base name")
            << Files{quickFixFile("a.h", baseB + "class D : public B@\n{\n};\n")} << true;
    QTest::newRow("last component of a qualified base")
            << Files{quickFixFile("a.h", "namespace N {\nclass Base\n{\npublic:\n    virtual void f() = 0;\n};\n}\n"
                                  "class D : public N::Ba@se\n{\n};\n")}
            << true;
    // The cursor is on N, which names a namespace and not the base; only the last component of a
    // qualified name triggers the fix.
    QTest::newRow("qualifier of a qualified base")
            << Files{quickFixFile("a.h", "namespace N {\n" + baseB + "}\nclass D : public @N::B\n{\n};\n")}
            << false;
    // On the base B<int> itself nothing is offered, although B has a pure function. With the
    // cursor on the class name a template base does work, as the tables for collected() and
    // perform() show.
    QTest::newRow("template-id base")
            << Files{quickFixFile("a.h", "template<class T>\nclass B\n{\npublic:\n    virtual void f() = 0;\n};\n"
                                  "class D : public @B<int>\n{\n};\n")}
            << false;
    QTest::newRow("no base clause")
            << Files{quickFixFile("a.h", "class @D\n{\n    virtual void f();\n};\n")} << false;
    // The base does have a virtual destructor, so this row also proves that a destructor alone is
    // not enough for an offer.
    QTest::newRow("bases without virtual functions")
            << Files{quickFixFile("a.h", "class B\n{\npublic:\n    void f();\n    virtual ~B();\n};\n"
                                  "class @D : public B\n{\n};\n")}
            << false;
    // f(int) matches f(int a) because parameter names play no part, and neither "virtual" nor
    // "override" is needed for a declaration to count.
    QTest::newRow("all declared already")
            << Files{quickFixFile("a.h", baseB + "class @D : public B\n{\n    void f(int);\n    int g() const;\n"
                                  "    void h();\n};\n")}
            << false;
    // MOCK(int, g, ()) expands to a g without const, while the base function is const. It still
    // counts as declared, so the name written through the macro is enough here.
    QTest::newRow("all declared by a macro")
            << Files{quickFixFile("a.h", mocking + baseB + "class @D : public B\n{\npublic:\n"
                                  "    MOCK(void, f, (int a));\n    MOCK(int, g, ());\n"
                                  "    MOCK(void, h, ());\n};\n")}
            << false;
    // The cursor is on a member inside the braces; the class has functions to insert, but the body
    // is not a place that triggers the fix.
    QTest::newRow("in the body")
            << Files{quickFixFile("a.h", baseB + "class D : public B\n{\n    int @x;\n};\n")} << false;
}

// Checks the offer only and never performs it, so the scripted dialog is not run.
void tst_InsertVirtualMethods::offers()
{
    QFETCH(Files, files);
    QFETCH(bool, offered);

    // Handed over as a raw pointer because the factory created in request() becomes its owner;
    // deleting it here as well would free it twice.
    auto dialog = new ScriptedDialog;
    TextEditor::QuickFixOperations result;
    QString error;
    QVERIFY2(request(files, dialog, &result, &error), qPrintable(error));
    // Several functions to insert still make a single operation; choosing among them is left to
    // the dialog.
    QCOMPARE(result.size(), offered ? 1 : 0);
    if (offered) {
        QCOMPARE(result.first()->description(),
                 QString("Insert Virtual Functions of Base Classes"));
        QCOMPARE(result.first()->priority(), 0);
    }
    // The plugin's own factory offers the same, once.
    QCOMPARE(m_case.offers().count("Insert Virtual Functions of Base Classes"), offered ? 1 : 0);
}

// The expected rows pin down three things at once: the order of classes and functions, the text of
// each row, and which rows start checked.
void tst_InsertVirtualMethods::collected_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("expected");

    // f is pure, so it starts checked. g is pure in no way and already declared, so it is marked
    // and left unchecked. h is neither, and ~B has no row.
    QTest::newRow("pure checked, destructor left out, declared one unchecked")
            << Files{quickFixFile("a.h", baseB + "class @D : public B\n{\n    int g() const;\n};\n")}
            << QStringList{"B: f(int) = 0 : void [x]", "B: g() const : int (in class)",
                           "B: h() : void"};
    // A::f is pure, yet B implements it, so C need not and the row starts unchecked. The row under
    // B is marked as redeclared because it belongs to the same function as the one under A.
    QTest::newRow("farthest base first, redeclared joins its group")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    virtual void f() = 0;\n    virtual void k();\n};\n"
                                  "class B : public A\n{\npublic:\n    void f() override;\n};\n"
                                  "class @C : public B\n{\n};\n")}
            << QStringList{"A: f() = 0 : void", "A: k() : void",
                           "B: f() : void (redeclared)"};
    // B::f is final, so C may not override f at all. The row under A goes as well as the one under
    // B, which leaves B with no row, while the pure k stays checked.
    QTest::newRow("final drops the group")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    virtual void f() = 0;\n    virtual void k() = 0;\n};\n"
                                  "class B : public A\n{\npublic:\n    void f() final;\n};\n"
                                  "class @C : public B\n{\n};\n")}
            << QStringList{"A: k() = 0 : void [x]"};
    // A is reached through both B and C but must be listed once, or f would be offered and written
    // twice.
    QTest::newRow("diamond base once")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    virtual void f() = 0;\n};\n"
                                  "class B : public A {};\nclass C : public A {};\n"
                                  "class @D : public B, public C\n{\n};\n")}
            << QStringList{"A: f() = 0 : void [x]"};
    // The three functions that Q_OBJECT declares are dropped for a class named QObject, even with
    // the simplified parameter types used here. An ordinary virtual such as event() stays.
    QTest::newRow("meta-object functions of QObject left out")
            << Files{quickFixFile("a.h", "class QObject\n{\npublic:\n    virtual const int *metaObject() const;\n"
                                  "    virtual void *qt_metacast(const char *);\n"
                                  "    virtual int qt_metacall(int, int, void **);\n"
                                  "    virtual bool event(int *e);\n};\n"
                                  "class @W : public QObject\n{\n};\n")}
            << QStringList{"QObject: event(int *) : bool"};
    // Only f comes from the macro. It is pure but must not start checked, since the class has it
    // already; g and h are unaffected.
    QTest::newRow("declared by a macro")
            << Files{quickFixFile("a.h", mocking + baseB + "class @D : public B\n{\npublic:\n"
                                  "    MOCK(void, f, (int a));\n};\n")}
            << QStringList{"B: f(int) = 0 : void (in class)", "B: g() const : int",
                           "B: h() : void"};
    // Rows show the parameter as the template spells it, T, while the comparison with the class
    // uses the argument: f(int) declares f(T) for A<int>, so only g is left to insert.
    QTest::newRow("template base, declared with the argument")
            << Files{quickFixFile("a.h", "template<class T>\nclass A\n{\npublic:\n    virtual void f(T t) = 0;\n"
                                  "    virtual void g(T t) = 0;\n};\n"
                                  "class @C : public A<int>\n{\n    void f(int t);\n};\n")}
            << QStringList{"A: f(T) = 0 : void (in class)", "A: g(T) = 0 : void [x]"};
}

// Looks at the model straight after matching. No dialog run is involved, so the check marks are
// the initial ones and not the result of any click.
void tst_InsertVirtualMethods::collected()
{
    QFETCH(Files, files);
    QFETCH(QStringList, expected);

    auto dialog = new ScriptedDialog;
    TextEditor::QuickFixOperations result;
    QString error;
    QVERIFY2(request(files, dialog, &result, &error), qPrintable(error));
    QCOMPARE(result.size(), 1);
    QCOMPARE(rows(dialog->classesModel()), expected);
}

// Modes are given by value: 1 declares only, 2 defines inside the class, 4 defines after it, 8
// defines in the implementation file. A file given without an expected text must come out
// unchanged. The expected texts contain lines of four blanks, which belong to the inserted text
// and must not be trimmed.
void tst_InsertVirtualMethods::perform_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("insertVirtual");
    QTest::addColumn<QString>("overrideText");
    QTest::addColumn<QList<int>>("offeredModes");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("filterText");

    // Mode 8 joins the list only when there is a source file that includes the header; the other
    // three are offered in every row.
    const QList<int> three{1, 2, 4};
    const QList<int> four{1, 2, 4, 8};
    // One public and two protected functions, so that a change of access and two neighbours with
    // the same access both occur.
    const QByteArray a = "class A\n{\npublic:\n    virtual void f(int a) = 0;\n"
                         "protected:\n    virtual int g(int b = 1) const = 0;\n"
                         "    virtual void h() = 0;\n};\n\n";

    // g and h share one "protected:" label, because a label is written only where the access
    // changes. The default value of b is kept in the declaration.
    QTest::newRow("1: declarations only, labels per access")
            << Files{quickFixFile("a.h", a + "class @D : public A\n{\n};\n",
                                  a + "class D : public A\n{\n    \n    // A interface\npublic:\n"
                              "    void f(int a);\n    \nprotected:\n    int g(int b = 1) const;\n"
                              "    void h();\n};\n")}
            << 1 << false << QString() << three << QStringList() << QString();
    // Both keywords appear together here, and the void function gets an empty body with no return
    // statement.
    QTest::newRow("2: definitions inside, virtual and override")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    virtual void f() = 0;\n};\n"
                                  "class @D : public A\n{\n};\n",
                                  "class A\n{\npublic:\n    virtual void f() = 0;\n};\n"
                                  "class D : public A\n{\n    \n    // A interface\npublic:\n"
                                  "    virtual void f() override\n    {\n    }\n};\n")}
            << 2 << true << QString("override") << three << QStringList() << QString();
    // The semicolon is not directly behind the brace, so the definitions have to go after the
    // semicolon itself; placed after the brace they would split the class declaration. g returns
    // {} because A::g is pure and cannot be called.
    QTest::newRow("4: definitions outside, blank before the semicolon")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    virtual void f() = 0;\n    virtual int g() = 0;\n};\n"
                                  "class @D : public A\n{\n} ;\n",
                                  "class A\n{\npublic:\n    virtual void f() = 0;\n    virtual int g() = 0;\n};\n"
                                  "class D : public A\n{\n    \n    // A interface\npublic:\n"
                                  "    void f();\n    int g();\n} ;\n\nvoid D::f()\n{\n}\n\n"
                                  "int D::g()\n{\n    return {};\n}\n")}
            << 4 << false << QString() << three << QStringList() << QString();
    // The definition lands outside namespace N, so the class and the parameter type are both
    // qualified there, as N::D and N::A. The declaration inside the namespace keeps the plain A.
    QTest::newRow("8: definitions in the implementation file")
            << Files{quickFixFile("a.h", "namespace N {\nclass A\n{\npublic:\n    virtual void f(A *a) = 0;\n};\n"
                                  "class @D : public A\n{\n};\n}\n",
                                  "namespace N {\nclass A\n{\npublic:\n    virtual void f(A *a) = 0;\n};\n"
                                  "class D : public A\n{\n    \n    // A interface\npublic:\n"
                                  "    void f(A *a);\n};\n}\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n",
                                  "#include \"a.h\"\n\n\nvoid N::D::f(N::A *a)\n{\n}", false)}
            << 8 << false << QString() << four << QStringList() << QString();

    // f is pure in A and implemented in B, and k is not pure, so a class derived from B starts
    // with nothing checked.
    const QByteArray chain = "class A\n{\npublic:\n    virtual void f() = 0;\n    virtual void k();\n};\n"
                             "class B : public A\n{\npublic:\n    void f() override;\n};\n";
    // The dialog is accepted with no function checked, and the header must stay as it was, without
    // even an interface comment.
    QTest::newRow("an override in between unchecks the pure first declaration")
            << Files{quickFixFile("a.h", chain + "class @C : public B\n{\n};\n",
                                  chain + "class C : public B\n{\n};\n")}
            << 1 << false << QString() << three << QStringList() << QString();
    // Clicking "1/0" checks the f listed under B. The text is written under "A interface", where f
    // was first declared, and once only although two rows stand for it.
    QTest::newRow("checking a redeclaration writes the first declaration once")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    virtual void f();\n};\n"
                                  "class B : public A\n{\npublic:\n    void f() override;\n};\n"
                                  "class @C : public B\n{\n};\n",
                                  "class A\n{\npublic:\n    virtual void f();\n};\n"
                                  "class B : public A\n{\npublic:\n    void f() override;\n};\n"
                                  "class C : public B\n{\n    \n    // A interface\npublic:\n    void f();\n};\n")}
            << 1 << false << QString() << three << QStringList{"1/0"} << QString();
    // Under A the rows are f, g and s. f starts checked, "0/2" checks s, and g is skipped although
    // it is pure because the class has it. The filter matches none of them and must not hold back
    // f and s. The slots label is carried over too.
    QTest::newRow("declared one never written, hidden checked one written")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    virtual void f() = 0;\n    virtual void g() = 0;\n"
                                  "public slots:\n    virtual void s();\n};\n"
                                  "class @C : public A\n{\n    void g();\n};\n",
                                  "class A\n{\npublic:\n    virtual void f() = 0;\n    virtual void g() = 0;\n"
                                  "public slots:\n    virtual void s();\n};\n"
                                  "class C : public A\n{\n    void g();\n    \n    // A interface\npublic:\n"
                                  "    void f();\n    \npublic slots:\n    void s();\n};\n")}
            << 1 << false << QString() << three << QStringList{"0/2"} << QString("nothing matches");
    // f starts unchecked and g checked, so the click on the class row checks both. Outside the
    // class "= 1" and Q_DECL_OVERRIDE must go, as neither may be repeated there. f forwards to
    // A::f(a), while g is pure and gets an empty body.
    QTest::newRow("class row checks all, definitions outside drop default values")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    virtual int f(int a = 1);\n    virtual void g(char c) = 0;\n};\n"
                                  "class @C : public A\n{\n};\n",
                                  "class A\n{\npublic:\n    virtual int f(int a = 1);\n    virtual void g(char c) = 0;\n};\n"
                                  "class C : public A\n{\n    \n    // A interface\npublic:\n"
                                  "    int f(int a = 1) Q_DECL_OVERRIDE;\n    void g(char c) Q_DECL_OVERRIDE;\n};"
                                  "\n\nint C::f(int a)\n{\n    return A::f(a);\n}\n\nvoid C::g(char c)\n{\n}\n")}
            << 4 << false << QString("Q_DECL_OVERRIDE") << three << QStringList{"0"} << QString();

    // Operators have no identifier; the class's own declaration still counts.
    const QByteArray ops = "class A\n{\npublic:\n    virtual bool operator==(const A &o) const = 0;\n"
                           "    virtual operator bool() const = 0;\n    virtual void f() = 0;\n};\n";
    // Both operators are pure and would be written a second time if declarations were matched by
    // identifier alone; only f is left.
    QTest::newRow("operators declared already are not written again")
            << Files{quickFixFile("a.h", ops + "class @C : public A\n{\n    bool operator==(const A &o) const;\n"
                                  "    operator bool() const;\n};\n",
                                  ops + "class C : public A\n{\n    bool operator==(const A &o) const;\n"
                                  "    operator bool() const;\n    \n    // A interface\npublic:\n    void f();\n};\n")}
            << 1 << false << QString() << three << QStringList() << QString();
    const QByteArray tmpl = "template<class T>\nclass A\n{\npublic:\n    virtual void f(T t) = 0;\n};\n";
    // T is replaced by int and the parameter name t is kept, because T means nothing inside C.
    QTest::newRow("template base, its arguments substituted")
            << Files{quickFixFile("a.h", tmpl + "class @C : public A<int>\n{\n};\n",
                                  tmpl + "class C : public A<int>\n{\n    \n    // A interface\npublic:\n"
                                  "    void f(int t);\n};\n")}
            << 1 << false << QString() << three << QStringList() << QString();
    // Two parameters with different arguments, so mixing up their order would show: T becomes X in
    // the return type and U becomes int behind a const reference.
    const QByteArray tmpl2 = "struct X {};\ntemplate<class T, class U>\nclass A\n{\npublic:\n"
                             "    virtual T *f(const U &u) = 0;\n};\n";
    // The substitution has to happen in the declaration and again in the definition, or the two
    // would not match.
    QTest::newRow("template base with two arguments, definitions outside")
            << Files{quickFixFile("a.h", tmpl2 + "class @C : public A<X, int>\n{\n};\n",
                                  tmpl2 + "class C : public A<X, int>\n{\n    \n    // A interface\npublic:\n"
                                  "    X *f(const int &u);\n};\n\nX *C::f(const int &u)\n{\n    return {};\n}\n")}
            << 4 << false << QString() << three << QStringList() << QString();

    // A definition that returns a value returns one: the nearest base
    // implementation's, else a value-initialised one.
    const QByteArray shape = "#include <string>\nnamespace geo {\nclass Shape\n{\npublic:\n"
                             "    virtual double area() const = 0;\n"
                             "    virtual std::string describe() const;\n"
                             "    virtual const Shape &self() const = 0;\n"
                             "    virtual int scaled(int) const;\n};\n";
    // area() is declared already, which leaves describe, self and scaled to be written.
    const QByteArray circle = "class @Circle : public Shape\n{\n    double area() const override;\n};\n}\n";
    // The new declarations follow the order in Shape, and the parameter of scaled stays without a
    // name.
    const QByteArray circleAfter = "class Circle : public Shape\n{\n    double area() const override;\n"
                                   "    \n    // Shape interface\npublic:\n"
                                   "    std::string describe() const;\n"
                                   "    const Shape &self() const;\n"
                                   "    int scaled(int) const;\n};\n}\n";
    // Each function returns in its own way. describe calls Shape's implementation, self is pure
    // but can return *this because a Circle is a Shape, and scaled returns {} since its unnamed
    // parameter cannot be passed on. The click on the class row is needed because only self starts
    // checked.
    QTest::newRow("8: returning definitions in the implementation file")
            << Files{quickFixFile("shape.h", shape + circle, shape + circleAfter),
                     quickFixFile("shape.cpp", "#include \"shape.h\"\n",
                                  "#include \"shape.h\"\n\n\n"
                                  "std::string geo::Circle::describe() const\n{\n"
                                  "    return Shape::describe();\n}\n\n"
                                  "const geo::Shape &geo::Circle::self() const\n{\n"
                                  "    return *this;\n}\n\n"
                                  "int geo::Circle::scaled(int) const\n{\n    return {};\n}", false)}
            << 8 << false << QString() << four << QStringList{"0"} << QString();
    // f has an implementation in B, between the pure declaration and the new class, while g
    // returns a reference and has no implementation anywhere.
    const QByteArray chainValue = "class A\n{\npublic:\n    virtual int f(int n) = 0;\n    virtual int &g() = 0;\n};\n"
                                  "class B : public A\n{\npublic:\n    int f(int n) override;\n};\n";
    // f calls B::f and not A::f, which is pure. g needs an object that outlives the call to refer
    // to, hence the static local. The class row is clicked because B's implementation leaves f
    // unchecked.
    QTest::newRow("2: the nearest base implementation is called")
            << Files{quickFixFile("a.h", chainValue + "class @C : public B\n{\n};\n",
                                  chainValue + "class C : public B\n{\n    \n    // A interface\npublic:\n"
                                  "    int f(int n)\n    {\n        return B::f(n);\n    }\n"
                                  "    int &g()\n    {\n        static int value{};\n        return value;\n    }\n};\n")}
            << 2 << false << QString() << three << QStringList{"0"} << QString();
    // The value checks of Add Definition: a value made by a constructor,
    // a static one cast for an rvalue reference, and no call of a base
    // implementation the class cannot reach.
    const QByteArray made = "struct R\n{\n    R(int n);\n};\nclass A\n{\npublic:\n"
                            "    virtual R make() = 0;\n    virtual R &&take() = 0;\n"
                            "private:\n    virtual int size();\n};\n";
    // R has no default constructor, so its value is built from int{}. A named static is an lvalue
    // and needs the cast to bind to R &&. A::size is private, so C cannot call it and returns {}
    // instead, though C may still override it.
    QTest::newRow("2: constructed value, cast static value and private base implementation")
            << Files{quickFixFile("a.h", made + "class @C : public A\n{\n};\n",
                                  made + "class C : public A\n{\n    \n    // A interface\npublic:\n"
                                  "    R make()\n    {\n        return R(int{});\n    }\n"
                                  "    R &&take()\n    {\n        static R value(int{});\n"
                                  "        return static_cast<R &&>(value);\n    }\n    \nprivate:\n"
                                  "    int size()\n    {\n        return {};\n    }\n};\n")}
            << 2 << false << QString() << three << QStringList{"0"} << QString();
    // A class only declared where the definition would go cannot be taken
    // or returned by value there: that function is declared alone.
    const QByteArray onlyDeclared = "class B;\nclass A\n{\npublic:\n    virtual int f() = 0;\n"
                                    "    virtual B make(int n) = 0;\n};\n";
    // B is incomplete in the header, and a function body that returns it by value would not
    // compile. f is not affected and gets its body, so the decision is made per function.
    QTest::newRow("2: by value a class only declared, declared alone")
            << Files{quickFixFile("a.h", onlyDeclared + "class @C : public A\n{\n};\n",
                                  onlyDeclared + "class C : public A\n{\n    \n    // A interface\npublic:\n"
                                  "    int f()\n    {\n        return {};\n    }\n"
                                  "    B make(int n);\n};\n")}
            << 2 << false << QString() << three << QStringList() << QString();
    // Definitions after the class are still in the header, where B is just as incomplete, so make
    // again stays a declaration.
    QTest::newRow("4: by value a class only declared, declared alone")
            << Files{quickFixFile("a.h", onlyDeclared + "class @C : public A\n{\n};\n",
                                  onlyDeclared + "class C : public A\n{\n    \n    // A interface\npublic:\n"
                                  "    int f();\n    B make(int n);\n};\n\n"
                                  "int C::f()\n{\n    return {};\n}\n")}
            << 4 << false << QString() << three << QStringList() << QString();
    // The source includes b.h, so B is complete where the definition goes. What counts is the
    // place of the definition and not the place of the declaration.
    QTest::newRow("8: by value a class the source has whole, defined there")
            << Files{quickFixFile("a.h", onlyDeclared + "class @C : public A\n{\n};\n",
                                  onlyDeclared + "class C : public A\n{\n    \n    // A interface\npublic:\n"
                                  "    int f();\n    B make(int n);\n};\n"),
                     quickFixFile("b.h", "class B\n{\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n#include \"b.h\"\n",
                                  "#include \"a.h\"\n#include \"b.h\"\n\n\nint C::f()\n{\n"
                                  "    return {};\n}\n\nB C::make(int n)\n{\n    return {};\n}", false)}
            << 8 << false << QString() << four << QStringList() << QString();
    // The same header as before, but this source does not include the definition of B, so only f
    // is defined there.
    QTest::newRow("8: by value a class the source only declares, declared alone")
            << Files{quickFixFile("a.h", onlyDeclared + "class @C : public A\n{\n};\n",
                                  onlyDeclared + "class C : public A\n{\n    \n    // A interface\npublic:\n"
                                  "    int f();\n    B make(int n);\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n",
                                  "#include \"a.h\"\n\n\nint C::f()\n{\n"
                                  "    return {};\n}", false)}
            << 8 << false << QString() << four << QStringList() << QString();
    // A source that does not include the header would not see the class.
    QTest::newRow("8: not offered for a source that does not include the header")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    virtual void f() = 0;\n};\n"
                                  "class @C : public A\n{\n};\n",
                                  "class A\n{\npublic:\n    virtual void f() = 0;\n};\n"
                                  "class C : public A\n{\n    \n    // A interface\npublic:\n"
                                  "    void f();\n};\n"),
                     quickFixFile("a.cpp", "int x;\n", "int x;\n", false)}
            << 1 << false << QString() << three << QStringList() << QString();
    // A base's member types are written as seen from the class, an
    // instance's with its arguments.
    const QByteArray memberTypes = "namespace lib {\ntemplate<class T>\nclass Vec\n{\npublic:\n"
                                   "    typedef T *iterator;\n    virtual iterator begin() = 0;\n};\n"
                                   "class Plain\n{\npublic:\n    typedef int Id;\n    virtual Id id() = 0;\n};\n}\n";
    // The bases come out in reverse: Plain is listed second and written first. iterator and Id are
    // found inside the base's scope only, so outside it they need their full names, with Vec's
    // argument filled in.
    QTest::newRow("4: member types of a base and of a base instance")
            << Files{quickFixFile("a.h", memberTypes + "class @C : public lib::Vec<int>, public lib::Plain\n{\n};\n",
                                  memberTypes + "class C : public lib::Vec<int>, public lib::Plain\n{\n"
                                  "    \n    // Plain interface\npublic:\n    lib::Plain::Id id();\n"
                                  "    \n    // Vec interface\npublic:\n    lib::Vec<int>::iterator begin();\n};\n\n"
                                  "lib::Plain::Id C::id()\n{\n    return {};\n}\n\n"
                                  "lib::Vec<int>::iterator C::begin()\n{\n    return {};\n}\n")}
            << 4 << false << QString() << three << QStringList() << QString();
    // C is at global scope, so the type is spelled the same in the header and in the source.
    QTest::newRow("8: member types of a base instance in the implementation file")
            << Files{quickFixFile("a.h", memberTypes + "class @C : public lib::Vec<int>\n{\n};\n",
                                  memberTypes + "class C : public lib::Vec<int>\n{\n"
                                  "    \n    // Vec interface\npublic:\n    lib::Vec<int>::iterator begin();\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n",
                                  "#include \"a.h\"\n\n\nlib::Vec<int>::iterator C::begin()\n{\n"
                                  "    return {};\n}", false)}
            << 8 << false << QString() << four << QStringList() << QString();
}

// Fills in the script, performs the single operation and compares every loaded file with its
// expected text.
void tst_InsertVirtualMethods::perform()
{
    QFETCH(Files, files);
    QFETCH(int, mode);
    QFETCH(bool, insertVirtual);
    QFETCH(QString, overrideText);
    QFETCH(QList<int>, offeredModes);
    QFETCH(QStringList, clicks);
    QFETCH(QString, filterText);

    auto dialog = new ScriptedDialog;
    dialog->clicks = clicks;
    dialog->filterText = filterText;
    dialog->mode = mode;
    dialog->insertVirtual = insertVirtual;
    dialog->overrideText = overrideText;
    TextEditor::QuickFixOperations result;
    QString error;
    QVERIFY2(request(files, dialog, &result, &error), qPrintable(error));
    QCOMPARE(result.size(), 1);
    // This is the point where the dialog is asked; the files are written before the call returns,
    // so the checks can follow directly.
    result.first()->perform();
    QCOMPARE(dialog->runs, 1);
    // Holds the modes only because the dialog has run; before perform() the list is empty.
    QCOMPARE(dialog->offeredModes, offeredModes);
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

// Cancelling must leave no trace, neither in the header nor in the stored settings.
void tst_InsertVirtualMethods::cancelWritesNothing()
{
    // Removing the group name removes the keys below it as well. Without this, a mode stored by an
    // earlier accepted case would make the last check fail.
    Core::ICore::settings()->remove("QuickFix/InsertVirtualMethods");
    auto dialog = new ScriptedDialog;
    dialog->accept = false;
    dialog->mode = InsertVirtualMethodsOp::DefinitionsInsideClass;
    TextEditor::QuickFixOperations result;
    QString error;
    QVERIFY2(request({quickFixFile("a.h", baseB + "class @D : public B\n{\n};\n")}, dialog, &result, &error),
             qPrintable(error));
    QCOMPARE(result.size(), 1);
    result.first()->perform();
    QCOMPARE(dialog->runs, 1);
    // The header was given without an expected text, so it is compared with what was loaded.
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
    QSettings *settings = Core::ICore::settings();
    QVERIFY(!settings->contains("QuickFix/InsertVirtualMethods/implementationMode"));
}

// Mode 8 changes two files. If the header cannot be written, the definitions must not reach the
// source either, or they would define functions the class never declares.
void tst_InsertVirtualMethods::unwritableHeaderLeavesSourceAlone()
{
    auto dialog = new ScriptedDialog;
    dialog->mode = InsertVirtualMethodsOp::DefinitionsInImplementationFile;
    TextEditor::QuickFixOperations result;
    QString error;
    QVERIFY2(request({quickFixFile("a.h", baseB + "class @D : public B\n{\n};\n"),
                      quickFixFile("a.cpp", "#include \"a.h\"\n", "#include \"a.h\"\n", false)},
                     dialog, &result, &error), qPrintable(error));
    QCOMPARE(result.size(), 1);

    // Mode bits alone do not stop root; an immutable file does.
    const QString header = m_case.path("a.h");
    // Read before they are changed, because Restore has to put exactly these back.
    const QFileDevice::Permissions permissions = QFile::permissions(header);
    QVERIFY(QFile::setPermissions(header, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    bool immutable = false;
    // Still writable after the change means the user bypasses mode bits. execute() returns the
    // exit code, so only 0 means that the attribute was really set and has to be taken off again.
    if (QFileInfo(header).isWritable())
        immutable = QProcess::execute("chattr", {"+i", header}) == 0;
    // Undoes both locks on every way out, including the early returns hidden in QVERIFY, QCOMPARE
    // and QSKIP. It holds references, so it must be declared after the variables it refers to.
    struct Restore
    {
        ~Restore()
        {
            // The attribute goes first, since the permissions of an immutable file cannot be
            // changed.
            if (immutable)
                QProcess::execute("chattr", {"-i", header});
            QFile::setPermissions(header, permissions);
        }
        const QString &header;
        const QFileDevice::Permissions &permissions;
        const bool &immutable;
    } restore{header, permissions, immutable};
    // Neither lock took effect, for instance where chattr is not available, so the condition under
    // test cannot be produced.
    if (QFileInfo(header).isWritable())
        QSKIP("the header cannot be made read-only here");

    // The time stamp can only be set through an open file, hence the brief opening for writing.
    QFile source(m_case.path("a.cpp"));
    QVERIFY(source.open(QIODevice::ReadWrite));
    // A day in the past, so that any write to the source moves the time stamp visibly, even one
    // that puts back identical text.
    const QDateTime stamp = QDateTime::currentDateTime().addDays(-1);
    QVERIFY(source.setFileTime(stamp, QFileDevice::FileModificationTime));
    source.close();

    // The user leaves the header read-only.
    int refused = 0;
    // perform() blocks in the question about the read-only file, but timers still fire inside a
    // modal event loop, so the answer has to come from one.
    QTimer refuse;
    connect(&refuse, &QTimer::timeout, [&refused] {
        // With no modal widget open the cast yields null and the tick does nothing, so early ticks
        // are harmless.
        if (auto modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ++refused;
            modal->reject();
        }
    });
    // Has to run before perform(), which does not return until the question is closed.
    refuse.start(20);
    result.first()->perform();
    refuse.stop();

    // Exactly one question: zero would mean the locked header went unnoticed, and two that the
    // user was asked again after refusing.
    QCOMPARE(refused, 1);
    // An unchanged time shows that the source was not written at all, which comparing its text
    // alone could not tell.
    QCOMPARE(QFileInfo(m_case.path("a.cpp")).lastModified(), stamp);
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

// 40 virtual functions over four bases; the collection runs for every
// request on the class name.
void tst_InsertVirtualMethods::collectingManyFunctions()
{
    // Builds a chain from B0 to B3, each class deriving from the one before, with D at the end.
    QByteArray text;
    QByteArray previous;
    for (int b = 0; b < 4; ++b) {
        const QByteArray name = "B" + QByteArray::number(b);
        text += "class " + name + (previous.isEmpty() ? QByteArray() : " : public " + previous)
                + "\n{\npublic:\n";
        // The numbers run on across the classes, so class 2 with f = 3 gives f23. All 40 names
        // differ, so no function overrides another and none is dropped or merged.
        for (int f = 0; f < 10; ++f)
            text += "    virtual int f" + QByteArray::number(b * 10 + f) + "(int a, const char *p) const;\n";
        text += "};\n";
        previous = name;
    }
    text += "class @D : public B3\n{\n};\n";

    auto dialog = new ScriptedDialog;
    TextEditor::QuickFixOperations result;
    QString error;
    QVERIFY2(request({quickFixFile("a.h", text)}, dialog, &result, &error), qPrintable(error));
    QCOMPARE(result.size(), 1);
    // Confirms that the whole chain was collected before any time is measured.
    QCOMPARE(rows(dialog->classesModel()).size(), 40);

    const CppQuickFixInterface interface(m_case.editorWidget(), TextEditor::Explicit);
    const int rounds = 20;
    QElapsedTimer timer;
    timer.start();
    // Repeats the match on the same factory and dialog, so each round collects into a model that
    // the previous round already filled. The list of operations is new each time, so its size must
    // be 1 in every round.
    for (int i = 0; i < rounds; ++i) {
        TextEditor::QuickFixOperations ops;
        m_factory->match(interface, ops);
        QCOMPARE(ops.size(), 1);
    }
    // Nanoseconds divided by 1e6 give milliseconds, then by the rounds: 40,000,000 ns over 20
    // rounds prints 2.00. The figure is only reported and no limit is checked, so a slow machine
    // does not fail the test.
    qInfo("Collecting 40 virtual functions over 4 bases: %.2f ms per request",
          double(timer.nsecsElapsed()) / 1e6 / rounds);
}

// Creates the QApplication that the editors and the dialog need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_InsertVirtualMethods)

#include "tst_insertvirtualmethods.moc"
