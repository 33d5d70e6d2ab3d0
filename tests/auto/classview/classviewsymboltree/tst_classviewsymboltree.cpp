/*
 * Tests the symbol tree and its helpers without a parser: the order and equality of keys and
 * locations, merging and copying trees, filling item rows from a tree, and synchronizing one item
 * tree with another. Trees are built by hand, printed as indented lines and compared as string
 * lists. The printing of symbol trees goes through fillStandardItem, so a fault in filling rows
 * shows up in the merge and copy tests too. The synchronizing tests work on a QStandardItemModel,
 * where they also watch item identity, persistent indexes and the number of change signals.
 */
#include <classview/classviewconstants.h>
#include <classview/classviewsymbolkey.h>
#include <classview/classviewsymbollocation.h>
#include <classview/classviewsymboltreeitem.h>
#include <classview/classviewutils.h>

#include <cplusplus/icons.h>

#include <QStandardItem>
#include <QStandardItemModel>
#include <QtTest>

#include <algorithm>

using namespace ClassView::Internal;
using namespace ClassView::Constants;
using CPlusPlus::Icons;

// Lets keys be columns of a test data table: addColumn and QFETCH need a type known to the
// meta-type system. The macro has to stand outside every namespace and before the first such use.
Q_DECLARE_METATYPE(ClassView::Internal::SymbolKey)

namespace {

SymbolTreeItem::Ptr newItem(const QList<SymbolLocation> &locations = {})
{
    SymbolTreeItem::Ptr item(new SymbolTreeItem);
    for (const SymbolLocation &location : locations)
        item->addLocation(location);
    return item;
}

QString locationsText(const QSet<SymbolLocation> &locations)
{
    QStringList texts;
    for (const SymbolLocation &l : locations)
        texts << QString("%1:%2:%3").arg(l.fileName()).arg(l.line()).arg(l.column());
    // A set has no fixed order, so without sorting two equal trees could print differently.
    texts.sort();
    return texts.join(',');
}

// The whole tree, one line per item: rows come from fillStandardItem, so
// this also shows the order of keys.
void dumpInto(const SymbolTreeItem::ConstPtr &item, int depth, QStringList *lines)
{
    QStandardItem rows;
    // This fills one level, so each call has a row holder of its own, and its rows are freed with
    // it on return.
    item->fillStandardItem(&rows);
    for (int i = 0; i < rows.rowCount(); ++i) {
        const SymbolKey key = symbolKeyFromItem(rows.child(i));
        // The child is looked up by the key read back from the row, so the key has to survive the
        // trip through the item's roles; otherwise no child would be found.
        const SymbolTreeItem::Ptr child = item->child(key);
        lines->append(QString(depth * 2, ' ')
                      + QString("%1 [%2] %3 @%4").arg(key.name(), key.type()).arg(key.iconKind())
                            .arg(locationsText(child->locations())));
        dumpInto(child, depth + 1, lines);
    }
}

QStringList dump(const SymbolTreeItem::ConstPtr &item)
{
    QStringList lines;
    dumpInto(item, 0, &lines);
    return lines;
}

// Rows of a QStandardItem tree as "name" lines, indented by depth.
void rowsInto(const QStandardItem *item, int depth, QStringList *lines)
{
    for (int i = 0; i < item->rowCount(); ++i) {
        // Prints names alone, so rows that differ just in kind or type look equal here. Tests that
        // need the difference compare the roles themselves.
        lines->append(QString(depth * 2, ' ') + item->child(i)->data(NameRole).toString());
        rowsInto(item->child(i), depth + 1, lines);
    }
}

QStringList rows(const QStandardItem *item)
{
    QStringList lines;
    rowsInto(item, 0, &lines);
    return lines;
}

// Whether every row below item, at any depth, belongs to the model.
bool rowsInModel(const QStandardItem *item, const QStandardItemModel *model)
{
    // Rows inserted together with rows of their own have to get the model pointer at every depth;
    // changes to a deeper row without it would reach no view.
    for (int i = 0; i < item->rowCount(); ++i) {
        if (item->child(i)->model() != model || !rowsInModel(item->child(i), model))
            return false;
    }
    return true;
}

QStandardItem *row(const QString &name, int kind = Icons::Class,
                   const QList<QStandardItem *> &children = {})
{
    // The caller owns the returned item until it is appended to a parent. The children passed in
    // go over to the new item.
    auto item = new QStandardItem;
    setSymbolKeyToItem(SymbolKey(name, QString(), kind), item);
    for (QStandardItem *child : children)
        item->appendRow(child);
    return item;
}

// A document tree: namespace N { class C { f(); } } with a file of its own.
SymbolTreeItem::Ptr documentTree(const QString &file, const QString &member)
{
    // Trees made for two files share the keys N and C but differ in the free function, whose name
    // contains the file, and in the member if the caller names it differently. Merging them
    // therefore joins two levels and keeps the rest apart.
    SymbolTreeItem::Ptr root = newItem();
    SymbolTreeItem::Ptr ns = newItem({SymbolLocation(file, 1, 0)});
    SymbolTreeItem::Ptr cls = newItem({SymbolLocation(file, 2, 0)});
    cls->setChild(newItem({SymbolLocation(file, 3, 4)}),
                  SymbolKey(member, "void ()", Icons::FuncPublic));
    ns->setChild(cls, SymbolKey("C", "C", Icons::Class));
    root->setChild(ns, SymbolKey("N", "N", Icons::Namespace));
    root->setChild(newItem({SymbolLocation(file, 9, 0)}),
                   SymbolKey(file + "_free", "int ()", Icons::FuncPublic));
    return root;
}

} // namespace

class tst_ClassViewSymbolTree : public QObject
{
    Q_OBJECT

private slots:
    void location();
    void keyOrder_data();
    void keyOrder();
    void mergeLeavesItsInputsUnchanged();
    void mergeSameTreeTwiceAddsNothing();
    void shareAndDeepCopy();
    void fillStandardItem();
    void itemHelpers();
    void syncItemChildren_data();
    void syncItemChildren();
    void syncKeepsEqualRows();
    void syncChangesRowsInRuns_data();
    void syncChangesRowsInRuns();
};

void tst_ClassViewSymbolTree::location()
{
    // A negative column is raised to 0 on construction, so the value equals one built with 0.
    // Equal values also have to hash alike, or the sets of locations would hold both.
    const SymbolLocation clamped("a.cpp", 3, -5);
    QCOMPARE(clamped.column(), 0);
    QCOMPARE(clamped, SymbolLocation("a.cpp", 3, 0));
    QCOMPARE(qHash(clamped), qHash(SymbolLocation("a.cpp", 3, 0)));
    QVERIFY(SymbolLocation("a.cpp", 3, 1) != SymbolLocation("b.cpp", 3, 1));

    const SymbolLocation none;
    QCOMPARE(none.fileName(), QString());
    QCOMPARE(none.line(), 0);
    QCOMPARE(none.column(), 0);
    QCOMPARE(none.hash(), 0u);

    const QVariant variant = QVariant::fromValue(SymbolLocation("a.cpp", 7, 2));
    QCOMPARE(QMetaType::typeName(variant.userType()), "ClassView::Internal::SymbolLocation");
    QCOMPARE(variant.value<SymbolLocation>(), SymbolLocation("a.cpp", 7, 2));

    const SymbolKey key;
    // A default key has the project kind and not 0, the kind of a class. symbolKeyFromItem
    // differs: for a row without a kind it gives 0.
    QCOMPARE(key.iconKind(), ProjectIconKind);
    QCOMPARE(key.hash(), 0u);
    // The kind is part of a key's identity: equal name and type texts don't make two symbols one.
    QVERIFY(SymbolKey("a", "int", 1) != SymbolKey("a", "int", 2));
    QCOMPARE(qHash(SymbolKey("a", "int", 1)), qHash(SymbolKey("a", "int", 1)));
}

void tst_ClassViewSymbolTree::keyOrder_data()
{
    QTest::addColumn<SymbolKey>("first");
    QTest::addColumn<SymbolKey>("second");

    auto row = [](const char *name, const SymbolKey &a, const SymbolKey &b) {
        QTest::newRow(name) << a << b;
    };
    // The first key is named Z and the second A, so names alone would sort them the other way
    // round; the row passes because the kind is ranked before the name.
    row("namespace-enum", SymbolKey("Z", "", Icons::Namespace), SymbolKey("A", "", Icons::Enum));
    row("enum-class", SymbolKey("Z", "", Icons::Enum), SymbolKey("A", "", Icons::Class));
    row("class-function", SymbolKey("Z", "", Icons::Class), SymbolKey("A", "", Icons::FuncPrivateStatic));
    row("function-signal", SymbolKey("Z", "", Icons::FuncPrivateStatic), SymbolKey("A", "", Icons::Signal));
    row("slot-variable", SymbolKey("Z", "", Icons::SlotPrivate), SymbolKey("A", "", Icons::VarPublic));
    row("variable-enumerator", SymbolKey("Z", "", Icons::VarPrivateStatic), SymbolKey("A", "", Icons::Enumerator));
    row("enumerator-keyword", SymbolKey("Z", "", Icons::Enumerator), SymbolKey("A", "", Icons::Keyword));
    row("macro-unknown", SymbolKey("Z", "", Icons::Macro), SymbolKey("A", "", Icons::Unknown));
    // Structs share the rank of enumerations, so the name decides between them: A comes first
    // whichever of the two it is. Classes rank behind both.
    row("struct-among-enums-before", SymbolKey("A", "", Icons::Struct), SymbolKey("B", "", Icons::Enum));
    row("struct-among-enums-after", SymbolKey("A", "", Icons::Enum), SymbolKey("B", "", Icons::Struct));
    row("struct-before-class", SymbolKey("Z", "", Icons::Struct), SymbolKey("A", "", Icons::Class));
    // Names compare by character code with regard to case: "Z" is 90, "a" is 97.
    row("upper-before-lower", SymbolKey("Zeta", "", Icons::Class), SymbolKey("alpha", "", Icons::Class));
    row("by-type-text", SymbolKey("f", "int (char)", Icons::FuncPublic), SymbolKey("f", "int (int)", Icons::FuncPublic));
    row("project-first", SymbolKey("Z", "/z.pro", ProjectIconKind), SymbolKey("A", "", Icons::Namespace));
    // 30 and 31 lie beyond the icon kinds, so they have no rank of their own in the list and are
    // ordered by their value.
    row("unlisted-kind-ranks-as-itself", SymbolKey("A", "", 30), SymbolKey("A", "", 31));
    // With equal rank, name and type the kind itself breaks the tie. Otherwise neither key would
    // be less than the other, and an ordered container would take them for one.
    row("struct-and-enum-of-one-name", SymbolKey("S", "", Icons::Struct), SymbolKey("S", "", Icons::Enum));
}

void tst_ClassViewSymbolTree::keyOrder()
{
    QFETCH(SymbolKey, first);
    QFETCH(SymbolKey, second);
    // Checks for a strict order: one direction holds, the other does not, and no key comes before
    // itself. Sorting and ordered lookup rely on all three.
    QVERIFY(first < second);
    QVERIFY(!(second < first));
    QVERIFY(!(first < first));
}

void tst_ClassViewSymbolTree::mergeLeavesItsInputsUnchanged()
{
    const SymbolTreeItem::Ptr a = documentTree("a.h", "f");
    const SymbolTreeItem::Ptr b = documentTree("b.h", "g");
    const QStringList aBefore = dump(a);
    const QStringList bBefore = dump(b);

    SymbolTreeItem::Ptr project = newItem();
    // After this merge project looks just like a. The next one adds b's locations and member to N
    // and C, so it would change a too if project had taken over a's nodes and wrote into them. The
    // dumps taken before are compared at the end for that.
    project->merge(a);
    QCOMPARE(dump(project), aBefore);
    project->merge(b);
    project->merge(SymbolTreeItem::ConstPtr());

    // Kinds print as numbers here: 10 is the namespace, 0 the class, 4 a public function. N and C
    // have locations from both files, while f and g stay separate with one each.
    QCOMPARE(dump(project), QStringList({
        "N [N] 10 @a.h:1:0,b.h:1:0",
        "  C [C] 0 @a.h:2:0,b.h:2:0",
        "    f [void ()] 4 @a.h:3:4",
        "    g [void ()] 4 @b.h:3:4",
        "a.h_free [int ()] 4 @a.h:9:0",
        "b.h_free [int ()] 4 @b.h:9:0",
    }));
    QCOMPARE(dump(a), aBefore);
    QCOMPARE(dump(b), bBefore);

    // A second project from the same documents shares nothing it changes.
    SymbolTreeItem::Ptr other = newItem();
    other->merge(b);
    other->merge(documentTree("c.h", "h"));
    QCOMPARE(dump(b), bBefore);
    // project was merged from b as well; its six lines show that the later work on other added
    // nothing to it.
    QCOMPARE(dump(project).size(), 6);
}

void tst_ClassViewSymbolTree::mergeSameTreeTwiceAddsNothing()
{
    const SymbolTreeItem::Ptr a = documentTree("a.h", "f");
    SymbolTreeItem::Ptr project = newItem();
    project->merge(a);
    const QStringList once = dump(project);
    // Locations form a set and children are found by key, so a second merge of the same tree finds
    // everything in place. The two children are N and a.h_free.
    project->merge(a);
    QCOMPARE(dump(project), once);
    QCOMPARE(project->childCount(), 2);
}

void tst_ClassViewSymbolTree::shareAndDeepCopy()
{
    const SymbolTreeItem::Ptr source = documentTree("a.h", "f");
    source->addLocation(SymbolLocation("a.h", 1, 1));
    source->setIcon(QIcon(QPixmap(4, 4)));
    const SymbolKey ns("N", "N", Icons::Namespace);

    SymbolTreeItem::Ptr shared = newItem();
    // A child from before the call shows that shareContent replaces the content instead of adding
    // to it; the copy below is checked in the same way.
    shared->setChild(newItem(), SymbolKey("old", "", 0));
    shared->shareContent(source);
    // Sharing means the same child objects, so a change made to such a child through one tree is
    // seen through the other.
    QCOMPARE(shared->child(ns), source->child(ns));
    QCOMPARE(shared->locations(), source->locations());
    QCOMPARE(shared->icon().cacheKey(), source->icon().cacheKey());
    QCOMPARE(shared->child(SymbolKey("old", "", 0)), SymbolTreeItem::Ptr());

    SymbolTreeItem::Ptr copy = newItem();
    copy->setChild(newItem(), SymbolKey("old", "", 0));
    copy->deepCopy(source);
    // A deep copy has nodes of its own with equal content. Its count of 2, N and a.h_free, shows
    // that "old" is gone.
    QVERIFY(copy->child(ns) != source->child(ns));
    QCOMPARE(dump(copy), dump(source));
    QCOMPARE(copy->locations(), source->locations());
    QCOMPARE(copy->childCount(), 2);

    SymbolTreeItem::Ptr untouched = documentTree("b.h", "g");
    const QStringList before = dump(untouched);
    // A null source or child is accepted and changes nothing; in particular it doesn't clear the
    // tree.
    untouched->shareContent(SymbolTreeItem::ConstPtr());
    untouched->deepCopy(SymbolTreeItem::ConstPtr());
    untouched->setChild(SymbolTreeItem::Ptr(), SymbolKey("x", "", 0));
    QCOMPARE(dump(untouched), before);
}

void tst_ClassViewSymbolTree::fillStandardItem()
{
    SymbolTreeItem::Ptr tree = newItem();
    // The children are added out of order on purpose of the check below: the rows have to come out
    // as project, struct, enumeration, class, variable.
    tree->setChild(newItem(), SymbolKey("b", "int", Icons::VarPublic));
    tree->setChild(newItem({SymbolLocation("x.h", 4, 2), SymbolLocation("y.h", 1, 0)}),
                   SymbolKey("A", "A", Icons::Class));
    SymbolTreeItem::Ptr project = newItem();
    project->setIcon(QIcon(QPixmap(2, 2)));
    project->setChild(newItem(), SymbolKey("deeper", "", Icons::Class));
    tree->setChild(project, SymbolKey("Sub", "/sub.pro", ProjectIconKind));
    // A struct and an enumeration of equal texts are two rows, struct first.
    tree->setChild(newItem(), SymbolKey("Same", "", Icons::Enum));
    tree->setChild(newItem(), SymbolKey("Same", "", Icons::Struct));

    QStandardItem target;
    // An item without rows can be filled; once fetchMore has done so the answer turns to no, which
    // keeps the same rows from being added twice. A null item is accepted by both calls.
    QVERIFY(tree->canFetchMore(&target));
    tree->fetchMore(&target);
    QVERIFY(!tree->canFetchMore(&target));
    QVERIFY(!tree->canFetchMore(nullptr));
    tree->fetchMore(nullptr);

    QCOMPARE(rows(&target), QStringList({"Sub", "Same", "Same", "A", "b"}));
    QStandardItem *sub = target.child(0);
    // Filling goes one level at a time: "deeper" is in the tree but gives no row until Sub itself
    // is fetched.
    QCOMPARE(sub->rowCount(), 0);
    QCOMPARE(sub->data(IconKindRole).toInt(), ProjectIconKind);
    QCOMPARE(sub->data(TypeTextRole).toString(), QString("/sub.pro"));
    QCOMPARE(sub->data(Qt::DecorationRole).value<QIcon>().cacheKey(), project->icon().cacheKey());

    QStandardItem *variable = target.child(4);
    QCOMPARE(target.child(1)->data(IconKindRole).toInt(), int(Icons::Struct));
    // The role holds a list even for a symbol without locations, so a reader doesn't have to tell
    // a missing value from an empty one.
    QCOMPARE(variable->data(LocationsRole).userType(), int(QMetaType::QVariantList));
    QVERIFY(variable->data(LocationsRole).toList().isEmpty());
    QVERIFY(variable->data(Qt::DecorationRole).value<QIcon>().isNull());

    QStandardItem *cls = target.child(3);
    QVERIFY(cls->flags() & Qt::ItemIsDragEnabled);
    QCOMPARE(variantListToLocations(cls->data(LocationsRole).toList()),
             QSet<SymbolLocation>({SymbolLocation("x.h", 4, 2), SymbolLocation("y.h", 1, 0)}));
    QCOMPARE(symbolKeyFromItem(cls), SymbolKey("A", "A", Icons::Class));

    // A finished tree fills the same rows; a change after finishing shows.
    tree->finish();
    QStandardItem finished;
    tree->fillStandardItem(&finished);
    QCOMPARE(rows(&finished), rows(&target));
    QCOMPARE(variantListToLocations(finished.child(3)->data(LocationsRole).toList()),
             variantListToLocations(cls->data(LocationsRole).toList()));
    // B has to appear between A and b, as a class after A and before the variable. The location
    // below is added to a child, not to the tree that was finished, and still has to show: two
    // from before and one new make three.
    tree->setChild(newItem({SymbolLocation("z.h", 1, 0)}), SymbolKey("B", "B", Icons::Class));
    tree->child(SymbolKey("A", "A", Icons::Class))->addLocation(SymbolLocation("w.h", 2, 0));
    QStandardItem changed;
    tree->fillStandardItem(&changed);
    QCOMPARE(rows(&changed), QStringList({"Sub", "Same", "Same", "A", "B", "b"}));
    QCOMPARE(variantListToLocations(changed.child(3)->data(LocationsRole).toList()).size(), 3);
}

void tst_ClassViewSymbolTree::itemHelpers()
{
    QStandardItem item;
    item.setData("n", NameRole);
    item.setData("t", TypeTextRole);
    // No kind has been set yet, so the key gets 0. Text that is no number gives 0 too, because a
    // failed conversion to int does.
    QCOMPARE(symbolKeyFromItem(&item), SymbolKey("n", "t", 0));
    item.setData("not a number", IconKindRole);
    QCOMPARE(symbolKeyFromItem(&item).iconKind(), 0);
    setSymbolKeyToItem(SymbolKey("m", "u", Icons::Enum), &item);
    QCOMPARE(symbolKeyFromItem(&item), SymbolKey("m", "u", Icons::Enum));

    const SymbolLocation at("a.cpp", 2, 3);
    // The number and the plain file name are not locations and are skipped; the repeated location
    // counts once.
    const QVariantList list{QVariant(42), QVariant::fromValue(at), QVariant::fromValue(at),
                            QVariant("a.cpp")};
    QCOMPARE(variantListToLocations(list), QSet<SymbolLocation>({at}));

    const QSet<SymbolLocation> set{at, SymbolLocation("b.cpp", 1, 0)};
    const QVariantList back = locationsToVariantList(set);
    QCOMPARE(back.size(), 2);
    // Compared as a set, because the order of the list follows the unspecified order of the set it
    // was made from.
    QCOMPARE(variantListToLocations(back), set);
}

void tst_ClassViewSymbolTree::syncItemChildren_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    // Keys of one level as names; a name "X>y" puts row y below row X.
    QTest::newRow("empty-target") << QStringList{"A", "B>x", "C"} << QStringList{};
    QTest::newRow("empty-item") << QStringList{} << QStringList{"A", "B>x", "B>y", "C"};
    QTest::newRow("insert-between") << QStringList{"A", "C"} << QStringList{"A", "B", "C"};
    QTest::newRow("remove-between") << QStringList{"A", "B", "C"} << QStringList{"A", "C"};
    QTest::newRow("replace-all") << QStringList{"A", "B"} << QStringList{"C", "D"};
    // In the kept row A the row x gives way to y while z stays; B is kept as well and gets its
    // first row.
    QTest::newRow("nested") << QStringList{"A>x", "A>z", "B"} << QStringList{"A>y", "A>z", "B>w"};
    // Kept and changed rows take turns: C and G stay, A and E go, B, D and H come.
    QTest::newRow("alternating") << QStringList{"A", "C", "E", "G"}
                                 << QStringList{"B", "C", "D", "G", "H"};
    // Neighbouring rows change together: B, C and G, H go, D, E and I, J come, around A and F,
    // which stay.
    QTest::newRow("runs") << QStringList{"A", "B", "C", "F", "G", "H"}
                          << QStringList{"A", "D", "E", "F", "I", "J"};
    QTest::newRow("new-rows-with-rows") << QStringList{"A"} << QStringList{"A", "B>x", "B>y", "C>z"};
}

// An entry "B>x" creates row B if the level has none yet and appends to it otherwise, so "B>x" and
// "B>y" give one B with two rows. Rows are appended as given, without sorting, so a list has to be
// in key order.
static void build(QStandardItem *root, const QStringList &spec)
{
    for (const QString &entry : spec) {
        const QStringList parts = entry.split('>');
        QStandardItem *parent = root;
        if (parts.size() == 2) {
            parent = nullptr;
            for (int i = 0; i < root->rowCount(); ++i) {
                if (root->child(i)->data(NameRole).toString() == parts.at(0))
                    parent = root->child(i);
            }
            if (!parent) {
                parent = row(parts.at(0));
                root->appendRow(parent);
            }
        }
        parent->appendRow(row(parts.last()));
    }
}

void tst_ClassViewSymbolTree::syncItemChildren()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);

    QStandardItemModel model;
    build(model.invisibleRootItem(), before);
    QStandardItem target;
    build(&target, after);

    // Qualified because the test function of the same name hides the free one. The target is read
    // and not emptied: its rows are compared afterwards.
    ClassView::Internal::syncItemChildren(model.invisibleRootItem(), &target);
    QCOMPARE(rows(model.invisibleRootItem()), rows(&target));
    QVERIFY(rowsInModel(model.invisibleRootItem(), &model));

    // A null on either side leaves the model's rows as they are.
    ClassView::Internal::syncItemChildren(nullptr, &target);
    ClassView::Internal::syncItemChildren(model.invisibleRootItem(), nullptr);
    QCOMPARE(rows(model.invisibleRootItem()), rows(&target));
}

void tst_ClassViewSymbolTree::syncKeepsEqualRows()
{
    QStandardItemModel model;
    QStandardItem *kept = row("B", Icons::Class, {row("m", Icons::FuncPublic)});
    kept->setData(QVariantList{QVariant::fromValue(SymbolLocation("old.h", 1, 0))}, LocationsRole);
    model.appendRow(row("A"));
    model.appendRow(kept);

    QStandardItem target;
    // "Aa" sorts between "A" and "B", so A goes and Aa comes right before the kept row. That row
    // has to stay the same object and gain n below it.
    target.appendRow(row("Aa"));
    QStandardItem *newB = row("B", Icons::Class, {row("m", Icons::FuncPublic), row("n", Icons::FuncPublic)});
    newB->setData(QVariantList{QVariant::fromValue(SymbolLocation("new.h", 1, 0))}, LocationsRole);
    target.appendRow(newB);
    target.appendRow(row("b", Icons::VarPublic));

    ClassView::Internal::syncItemChildren(model.invisibleRootItem(), &target);
    QCOMPARE(rows(model.invisibleRootItem()), QStringList({"Aa", "B", "  m", "  n", "b"}));
    QCOMPARE(model.item(1), kept);
    // An equal row keeps its own data; only its rows follow the target.
    QCOMPARE(variantListToLocations(kept->data(LocationsRole).toList()),
             QSet<SymbolLocation>({SymbolLocation("old.h", 1, 0)}));
}

// Four digits with leading zeros make the order of text equal to that of numbers; without them
// "a10" would come before "a2".
static QStringList names(const QString &prefix, int from, int count)
{
    QStringList list;
    for (int i = from; i < from + count; ++i)
        list.append(prefix + QString("%1").arg(i, 4, 10, QChar('0')));
    return list;
}

void tst_ClassViewSymbolTree::syncChangesRowsInRuns_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("removals");
    QTest::addColumn<int>("insertions");

    // Each removal or insertion shifts the rows after it: their number
    // follows the runs of changed rows, not the rows.
    const int n = 1000;
    const QStringList all = names("a", 0, n);
    QTest::newRow("unchanged") << all << all << 0 << 0;
    QTest::newRow("clear") << all << QStringList() << 1 << 0;
    // One more for the rows of the new row "a0000".
    QTest::newRow("fill") << QStringList() << (all + names("a0000>m", 0, 3)) << 0 << 2;
    QTest::newRow("append") << names("a", 0, n / 2) << all << 0 << 1;
    QTest::newRow("drop-tail") << all << names("a", 0, n / 2) << 1 << 0;
    // "a0700x..." sorts between "a0700" and "a0701".
    QTest::newRow("move-block") << all
                                << (names("a", 0, 250) + names("a", 500, 201)
                                    + names("a0700x", 0, 250) + names("a", 701, 299))
                                << 1 << 1;
    // K and z stay. The thousand rows c0000 to c0999 below K go in one removal and d0000 to d0999
    // come in one insertion; signals from this deeper level count like those of the top level.
    QTest::newRow("replace-rows-of-kept-row")
        << (names("K>c", 0, n) + QStringList("z")) << (names("K>d", 0, n) + QStringList("z"))
        << 1 << 1;
}

void tst_ClassViewSymbolTree::syncChangesRowsInRuns()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, removals);
    QFETCH(int, insertions);

    QStandardItemModel model;
    build(model.invisibleRootItem(), before);
    // A view keeps the expansion and selection of rows that stay through
    // persistent indexes.
    QHash<QString, QStandardItem *> itemsBefore;
    // Both are taken before the change: the pointer shows that a row was not replaced, the
    // persistent index that the model kept track of its position.
    QHash<QString, QPersistentModelIndex> indexesBefore;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QString name = model.item(i)->data(NameRole).toString();
        itemsBefore.insert(name, model.item(i));
        indexesBefore.insert(name, QPersistentModelIndex(model.index(i, 0)));
    }
    QStandardItem target;
    build(&target, after);

    // The spies start after the model has been built, so building it adds nothing to the counts.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    ClassView::Internal::syncItemChildren(model.invisibleRootItem(), &target);

    QCOMPARE(rows(model.invisibleRootItem()), rows(&target));
    // In "move-block" the rows a0250 to a0499 go as one run, and 250 new rows come as another
    // after a0700: one signal each, not 250.
    QCOMPARE(removed.count(), removals);
    QCOMPARE(inserted.count(), insertions);
    for (int i = 0; i < model.rowCount(); ++i) {
        QStandardItem *now = model.item(i);
        const QString name = now->data(NameRole).toString();
        QStandardItem *was = itemsBefore.value(name);
        // value() gives null for a name that was not there before, and such a row may be new. A
        // name from before must still have its old item, and its old index must point to the new
        // place: in "move-block" a0500 goes from row 500 to row 250.
        QVERIFY(!was || was == now);
        if (was)
            QCOMPARE(QModelIndex(indexesBefore.value(name)), now->index());
    }
    QVERIFY(rowsInModel(model.invisibleRootItem(), &model));
}

// QTEST_MAIN also creates the application object, which the QPixmaps made in the tests need.
QTEST_MAIN(tst_ClassViewSymbolTree)

#include "tst_classviewsymboltree.moc"
