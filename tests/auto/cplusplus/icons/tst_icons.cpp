/*
 * Checks which icon the code model gives a symbol and which picture is behind each icon type. One
 * group of tests renders icons and compares them pixel by pixel with the PNG files in the
 * codemodel resource; another parses short snippets, finds a symbol by name or position and
 * compares only its icon type. initTestCase has to run first, as it registers the resource and
 * also makes an Icons object while the images are absent, which imagesByType uses later.
 */
#include <cplusplus/icons.h>
#include <cplusplus/symbols.h>

#include <testlib/cppsnippet.h>

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QtTest>

using namespace CPlusPlus;

// Lets the enum be a column type for QTest::addColumn and QFETCH. It has to stand at global scope
// and ahead of the first use of the type in a test table.
Q_DECLARE_METATYPE(CPlusPlus::Icons::IconType)

namespace {

QImage pictureOf(const QIcon &icon)
{
    // Both sides of a comparison are converted to ARGB32, since images in different formats do not
    // compare equal even when they look the same. The file's picture is not scaled, so it has to
    // have the size the icon yields for 16 by 16.
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Through a pixmap as the icon's picture is: the premultiplied round trip
// rounds half-transparent pixels differently on different processors.
QImage imageFile(const QString &name)
{
    return QPixmap(QStringLiteral(":/codemodel/images/%1.png").arg(name))
        .toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// QtTest calls initTestCase once before the other slots, and each _data slot just before the test
// it feeds. The icon types are checked apart from the pictures, so a failure shows whether the
// choice of type or the image table is wrong.
class tst_Icons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void imagesByType_data();
    void imagesByType();
    void keywordAndMacroIcons();
    void emptyOutsideTheTable_data();
    void emptyOutsideTheTable();
    void iconForSymbol();
    void iconTypeForSymbol_data();
    void iconTypeForSymbol();
    void templatesTakeTheirDeclarationsIcon_data();
    void templatesTakeTheirDeclarationsIcon();

private:
    // Created in initTestCase, between removing and restoring the resource, and kept for the whole
    // run so that imagesByType can ask it for pictures once the images are back.
    QScopedPointer<Icons> m_madeBeforeTheImages;
};

void tst_Icons::initTestCase()
{
    // Made while the images are not there: an object that read them at
    // construction would keep empty pictures.
    Q_INIT_RESOURCE(codemodel);
    // Takes the images away again, whether or not they were registered before this test began. The
    // check below confirms that they are gone; otherwise the object made next would not prove that
    // pictures are read late.
    Q_CLEANUP_RESOURCE(codemodel);
    QVERIFY(!QFile::exists(":/codemodel/images/class.png"));
    m_madeBeforeTheImages.reset(new Icons);
    Q_INIT_RESOURCE(codemodel);
    QVERIFY(QFile::exists(":/codemodel/images/class.png"));
}

void tst_Icons::imagesByType_data()
{
    QTest::addColumn<Icons::IconType>("type");
    QTest::addColumn<QString>("image");

    const QList<QPair<Icons::IconType, QString>> rows = {
        {Icons::Class, "class"},
        {Icons::Struct, "struct"},
        {Icons::Enum, "enum"},
        {Icons::Enumerator, "enumerator"},
        {Icons::FuncPublic, "func"},
        {Icons::FuncProtected, "func_prot"},
        {Icons::FuncPrivate, "func_priv"},
        {Icons::FuncPublicStatic, "func_st"},
        {Icons::FuncProtectedStatic, "func_prot_st"},
        {Icons::FuncPrivateStatic, "func_priv_st"},
        {Icons::Namespace, "namespace"},
        {Icons::VarPublic, "var"},
        {Icons::VarProtected, "var_prot"},
        {Icons::VarPrivate, "var_priv"},
        {Icons::VarPublicStatic, "var_st"},
        {Icons::VarProtectedStatic, "var_prot_st"},
        {Icons::VarPrivateStatic, "var_priv_st"},
        {Icons::Signal, "signal"},
        {Icons::SlotPublic, "slot"},
        {Icons::SlotProtected, "slot_prot"},
        {Icons::SlotPrivate, "slot_priv"},
        {Icons::Keyword, "keyword"},
        {Icons::Macro, "macro"},
    };
    // Ties the table to the enum: the 23 rows must equal the value of Unknown, which follows the
    // last type with a picture. A type added before Unknown without a row here raises that value
    // to 24 and fails the check.
    QCOMPARE(rows.size(), int(Icons::Unknown));
    for (const auto &row : rows)
        QTest::newRow(qPrintable(row.second)) << row.first << row.second;
}

void tst_Icons::imagesByType()
{
    QFETCH(Icons::IconType, type);
    QFETCH(QString, image);

    const QImage expected = imageFile(image);
    // Has to come first, because a missing file gives a null image, and two null images compare
    // equal.
    QVERIFY(!expected.isNull());
    QVERIFY(pictureOf(Icons().iconForType(type)) == expected);
    // The object made while the resource was absent must give the same picture, so the images may
    // be read only when an icon is asked for.
    QVERIFY(pictureOf(m_madeBeforeTheImages->iconForType(type)) == expected);
}

void tst_Icons::keywordAndMacroIcons()
{
    // The two shortcuts must give the same pictures as the Keyword and Macro types. That these
    // image files exist is checked by the rows of imagesByType.
    const Icons icons;
    QVERIFY(pictureOf(icons.keywordIcon()) == imageFile("keyword"));
    QVERIFY(pictureOf(icons.macroIcon()) == imageFile("macro"));
}

void tst_Icons::emptyOutsideTheTable_data()
{
    // Passed as int because two of the values are no enumerators: one past Unknown, and -1, which
    // a check of the upper bound alone would let through.
    QTest::addColumn<int>("type");
    QTest::newRow("Unknown") << int(Icons::Unknown);
    QTest::newRow("past Unknown") << int(Icons::Unknown) + 1;
    QTest::newRow("-1") << -1;
}

void tst_Icons::emptyOutsideTheTable()
{
    QFETCH(int, type);
    const QIcon icon = Icons().iconForType(Icons::IconType(type));
    QVERIFY(icon.isNull());
    // Asks for a picture as well, so that no placeholder is drawn for a type outside the table.
    QVERIFY(icon.pixmap(QSize(16, 16)).isNull());
}

void tst_Icons::iconForSymbol()
{
    // The whole path in one go, from symbol to type to picture. Members of a class are private by
    // default and f is static, hence the private static function image.
    const TestLib::CppSnippet snippet("class C { static void f(); };");
    const Symbol *f = snippet.symbol("f");
    QVERIFY(f);
    QVERIFY(pictureOf(Icons().iconForSymbol(f)) == imageFile("func_priv_st"));
}

void tst_Icons::iconTypeForSymbol_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Icons::IconType>("type");

    QTest::newRow("static private member function")
        << QByteArray("class C { static void f(); };") << "f" << Icons::FuncPrivateStatic;
    QTest::newRow("defined protected member function")
        << QByteArray("struct S { protected: int f() { return 0; } };") << "f"
        << Icons::FuncProtected;
    QTest::newRow("static protected member function")
        << QByteArray("struct S { protected: static int f(); };") << "f"
        << Icons::FuncProtectedStatic;
    // A function outside a class has no access specifier and counts as public; static at namespace
    // scope selects the static icon, as the next row shows.
    QTest::newRow("global function") << QByteArray("void f(int);") << "f" << Icons::FuncPublic;
    QTest::newRow("static global function")
        << QByteArray("static void f() {}") << "f" << Icons::FuncPublicStatic;
    QTest::newRow("private member function")
        << QByteArray("class C { void f(); };") << "f" << Icons::FuncPrivate;
    QTest::newRow("public data member")
        << QByteArray("class C { public: int x; };") << "x" << Icons::VarPublic;
    QTest::newRow("protected data member")
        << QByteArray("class C { protected: int x; };") << "x" << Icons::VarProtected;
    QTest::newRow("private data member")
        << QByteArray("class C { int x; };") << "x" << Icons::VarPrivate;
    QTest::newRow("static public data member")
        << QByteArray("struct S { static int x; };") << "x" << Icons::VarPublicStatic;
    QTest::newRow("static protected data member")
        << QByteArray("struct S { protected: static int x; };") << "x"
        << Icons::VarProtectedStatic;
    QTest::newRow("static private data member")
        << QByteArray("class C { static const int x = 1; };") << "x" << Icons::VarPrivateStatic;
    // The type of fp is a pointer, not a function, so it gets a variable's icon.
    QTest::newRow("pointer to function is a variable")
        << QByteArray("int (*fp)(int);") << "fp" << Icons::VarPublic;
    QTest::newRow("function argument")
        << QByteArray("void f(int a) {}") << "a" << Icons::VarPublic;
    // The argument does not take over the access of the function it belongs to: f is private here,
    // yet a is shown as a public variable.
    QTest::newRow("argument of a private member function")
        << QByteArray("class C { void f(int a) {} };") << "a" << Icons::VarPublic;
    // Enumerators have a single icon, so the private section around the enum changes nothing.
    QTest::newRow("enumerator in a private section")
        << QByteArray("class C { enum E { A }; };") << "A" << Icons::Enumerator;
    QTest::newRow("scoped enumerator")
        << QByteArray("enum class E { A = 1 };") << "A" << Icons::Enumerator;
    QTest::newRow("enum") << QByteArray("enum E { A };") << "E" << Icons::Enum;
    QTest::newRow("class") << QByteArray("class C {};") << "C" << Icons::Class;
    QTest::newRow("struct") << QByteArray("struct S {};") << "S" << Icons::Struct;
    QTest::newRow("union") << QByteArray("union U { int i; };") << "U" << Icons::Class;
    // A forward declaration gets the class icon even when it is written with struct, unlike the
    // definition two rows above.
    QTest::newRow("forward struct")
        << QByteArray("struct S;") << "S" << Icons::Class;
    // Classes and structs have no icons by access, so the protected section has no effect.
    QTest::newRow("nested class")
        << QByteArray("struct S { protected: struct N {}; };") << "N" << Icons::Struct;
    QTest::newRow("namespace") << QByteArray("namespace N {}") << "N" << Icons::Namespace;
    QTest::newRow("namespace alias")
        << QByteArray("namespace N {} namespace A = N;") << "A" << Icons::Unknown;
    // x is declared twice, in N and by the using declaration, so the name alone is ambiguous. The
    // $ after the second one is the marker that iconTypeForSymbol passes to the search.
    QTest::newRow("using declaration")
        << QByteArray("namespace N { int x; }\nusing N::x;$") << "x" << Icons::Namespace;
    QTest::newRow("using directive")
        << QByteArray("namespace N { int x; } using namespace N;") << "N" << Icons::Namespace;
    QTest::newRow("template type parameter")
        << QByteArray("template <class T> struct S {};") << "T" << Icons::Class;
    QTest::newRow("public slot")
        << QByteArray("class O { public slots: void s(); };") << "s" << Icons::SlotPublic;
    QTest::newRow("protected slot")
        << QByteArray("class O { protected slots: void s(); };") << "s"
        << Icons::SlotProtected;
    QTest::newRow("defined private slot")
        << QByteArray("class O { private Q_SLOTS: void s() {} };") << "s" << Icons::SlotPrivate;
    // Slots have no static variant, so being a slot wins over being static. Signals likewise have
    // one icon whatever their access is.
    QTest::newRow("static slot")
        << QByteArray("class O { public slots: static void s(); };") << "s" << Icons::SlotPublic;
    QTest::newRow("signal") << QByteArray("class O { signals: void s(); };") << "s"
                            << Icons::Signal;
    QTest::newRow("private signal")
        << QByteArray("class O { private: Q_SIGNAL void s(); };") << "s" << Icons::Signal;
    QTest::newRow("Objective-C class")
        << QByteArray("@interface I\n@end\n") << "I" << Icons::Class;
    QTest::newRow("Objective-C forward class")
        << QByteArray("@class I;\n") << "I" << Icons::Class;
    QTest::newRow("Objective-C protocol")
        << QByteArray("@protocol P\n@end\n") << "P" << Icons::Class;
    QTest::newRow("Objective-C forward protocol")
        << QByteArray("@protocol P;\n") << "P" << Icons::Class;
    QTest::newRow("Objective-C class method")
        << QByteArray("@implementation I\n+ (int)m { return 0; }\n@end\n") << "m"
        << Icons::FuncPublic;
    // Package access has no counterpart among the variable icons, so the type is Unknown, while
    // @private in the next row maps to the private variable.
    QTest::newRow("Objective-C package instance variable")
        << QByteArray("@interface I {\n@package\nint x;\n}\n@end\n") << "x" << Icons::Unknown;
    QTest::newRow("Objective-C private instance variable")
        << QByteArray("@interface I {\n@private\nint x;\n}\n@end\n") << "x" << Icons::VarPrivate;
}

void tst_Icons::iconTypeForSymbol()
{
    QFETCH(QByteArray, code);
    QFETCH(QString, name);
    QFETCH(Icons::IconType, type);

    // No markers: "@" starts the Objective-C words here.
    const TestLib::CppSnippet snippet(code, {}, QStringLiteral("main.mm"), '$');
    // Index 0 picks the first marker when the row's code has one; -1 searches without a marker.
    const Symbol *symbol = snippet.symbol(name, snippet.markerCount() > 0 ? 0 : -1);
    QVERIFY2(symbol, qPrintable(snippet.diagnostics().join('\n')));
    // Compared as int so that a failure prints the two values.
    QCOMPARE(int(Icons::iconTypeForSymbol(symbol)), int(type));
}

void tst_Icons::templatesTakeTheirDeclarationsIcon_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<Icons::IconType>("type");

    QTest::newRow("class template")
        << QByteArray("template <class T> class C {};") << Icons::Class;
    QTest::newRow("struct template")
        << QByteArray("template <class T, class U> struct S { T t; };") << Icons::Struct;
    // Follows the rule for a plain forward declaration: struct without a body gives the class
    // icon.
    QTest::newRow("forward class template")
        << QByteArray("template <class T> struct S;") << Icons::Class;
    QTest::newRow("function template")
        << QByteArray("template <class T> void f(T) {}") << Icons::FuncPublic;
    QTest::newRow("static function template")
        << QByteArray("template <class T> static T f();") << Icons::FuncPublicStatic;
    // The definition outside the class is a template within a template, so both headers have to be
    // passed through to reach the function f.
    QTest::newRow("member template of a class template")
        << QByteArray("template <class T> struct S { template <class U> void f(U); };\n"
                      "template <class T> template <class U> void S<T>::f(U) {}")
        << Icons::FuncPublic;
}

void tst_Icons::templatesTakeTheirDeclarationsIcon()
{
    QFETCH(QByteArray, code);
    QFETCH(Icons::IconType, type);

    const TestLib::CppSnippet snippet(code);
    const Document::Ptr document = snippet.document();
    QVERIFY(document->globalSymbolCount() > 0);
    // The template is taken by position, so each row must put the one it tests last. In the member
    // template row the class template S comes first and the definition of f is picked. The check
    // above keeps the index from becoming -1.
    const Symbol *templ = document->globalSymbolAt(document->globalSymbolCount() - 1);
    QVERIFY(templ->isTemplate());
    // The Template symbol itself is handed over, not the declaration inside it, so
    // iconTypeForSymbol has to look through it.
    QCOMPARE(Icons::iconTypeForSymbol(templ), type);
}

// Pixmaps need a GUI application, which this macro creates.
QTEST_MAIN(tst_Icons)

#include "tst_icons.moc"
