/*
 * A flat item model over the declarations of one module, below a fixed row 0 that serves as
 * prompt. setFileName finds the file's project and listens to its parses; both it and fileUpdated
 * take the project's current engine, look up the module there and refill the rows, all inside a
 * model reset, since declaration numbers hold for one engine only. An index carries its row as id,
 * and row n shows entry n - 1 of the sorted list. The position methods convert between the
 * editor's columns and the engine's.
 */
#include "tarneditoroutline.h"

#include "tarnproject.h"

#include <projectexplorer/sessionmanager.h>
#include <tarntools/engine.h>
#include <utils/fileutils.h>

#include <QExplicitlySharedDataPointer>
#include <QPixmap>
#include <QPointer>

#include <algorithm>

namespace tarn {

namespace {

struct Row
{
    int decl = 0;
    QByteArray name; // UTF-8
};

// In Latin-1 the small letters lie 32 above the capitals: 65 becomes 97 and 192 becomes 224. 215,
// the multiplication sign, is left out of the range.
int latin1Lower(uchar c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 192 && c <= 222 && c != 215))
        return c + 32;
    return c;
}

// Byte by byte through the Latin-1 lower-case table, as zero-terminated
// strings: a prefix sorts first.
bool lessByName(const Row &a, const Row &b)
{
    // constData() ends in a zero byte, which stops the loop: "Foo" against "foobar" is decided at
    // 0 against 'b'. Of two names equal but for case neither is less, and the stable sort leaves
    // them in the engine's order.
    const char *p = a.name.constData();
    const char *q = b.name.constData();
    for (;; ++p, ++q) {
        const int x = latin1Lower(uchar(*p));
        const int y = latin1Lower(uchar(*q));
        if (x != y)
            return x < y;
        if (x == 0)
            return false;
    }
}

QString imageOfKind(int kind)
{
    switch (kind) {
    case 3:
        return QStringLiteral(":/tarnprojectmanager/images/block.png");
    case 4:
        return QStringLiteral(":/tarnprojectmanager/images/class.png");
    case 5:
        return QStringLiteral(":/tarnprojectmanager/images/category.png");
    case 6:
        return QStringLiteral(":/tarnprojectmanager/images/var.png");
    case 10:
        return QStringLiteral(":/tarnprojectmanager/images/func.png");
    default:
        return QString();
    }
}

} // namespace

class EditorOutline::Imp
{
public:
    // Clearing first means that without an engine the list is empty. To be called only between
    // beginResetModel and endResetModel, as the row count changes.
    void fillRows()
    {
        d_rows.clear();
        if (!engine)
            return;
        for (int decl : engine->getDecls(module))
            d_rows.append({decl, engine->getString(decl, "#name")});
        std::stable_sort(d_rows.begin(), d_rows.end(), lessByName);
    }

    QList<Row> d_rows;
    // This reference keeps the engine alive for raw pointers from engine(), which hold until the
    // next reload replaces it.
    QExplicitlySharedDataPointer<Engine> engine;
    QString fileName;
    int module = 0;
    // Each parse of this project makes a new engine and numbers anew.
    QPointer<TarnProjectManager::Internal::TarnProject> project;
    QMetaObject::Connection parsed;
};

EditorOutline::EditorOutline(QObject *parent)
    : QAbstractItemModel(parent), d_imp(new Imp)
{
}

EditorOutline::~EditorOutline()
{
    delete d_imp;
}

void EditorOutline::setFileName(const QString &path)
{
    using TarnProjectManager::Internal::TarnProject;
    auto project = qobject_cast<TarnProject *>(
        ProjectExplorer::SessionManager::projectForFile(Utils::FileName::fromString(path)));
    if (!project)
        return;
    // Without this test a second call for the same project would connect again, and one parse
    // would reload the model twice.
    if (project != d_imp->project) {
        disconnect(d_imp->parsed);
        d_imp->project = project;
        d_imp->parsed = connect(project, &TarnProject::projectParsingDone, this,
                                &EditorOutline::fileUpdated);
    }
    beginResetModel();
    d_imp->engine = project->tarnProject().engine();
    d_imp->fileName = path;
    d_imp->module = d_imp->engine ? d_imp->engine->findModule(path) : 0;
    d_imp->fillRows();
    endResetModel();
}

QString EditorOutline::fileName() const
{
    return d_imp->fileName;
}

Engine *EditorOutline::engine() const
{
    return d_imp->engine.data();
}

void EditorOutline::fileUpdated()
{
    beginResetModel();
    // If the project has been destroyed, the rows are rebuilt from the engine still held.
    if (d_imp->project)
        d_imp->engine = d_imp->project->tarnProject().engine();
    if (d_imp->engine)
        d_imp->module = d_imp->engine->findModule(d_imp->fileName);
    d_imp->fillRows();
    endResetModel();
}

// The engine counts the first line's columns from 0, the others from 1.
QModelIndex EditorOutline::indexOfPosition(int line, int column) const
{
    if (!d_imp->engine)
        return QModelIndex();
    const QList<int> decls = d_imp->engine->findDeclByPos(d_imp->fileName, line,
                                                          line == 1 ? column - 1 : column);
    for (int i = 0; i < d_imp->d_rows.size(); ++i) {
        // The first row in name order wins when several declarations match; i + 1 skips the fixed
        // row.
        if (decls.contains(d_imp->d_rows.at(i).decl))
            return index(i + 1, 0);
    }
    return QModelIndex();
}

bool EditorOutline::positionOfIndex(const QModelIndex &index, int &line, int &column) const
{
    const int id = index.isValid() ? int(index.internalId()) : 0;
    // An invalid index counts as the fixed row; both give false and leave line and column
    // untouched.
    if (id < 1 || id > d_imp->d_rows.size() || !d_imp->engine)
        return false;
    const int decl = d_imp->d_rows.at(id - 1).decl;
    line = d_imp->engine->getInteger(decl, "#row");
    const int col = d_imp->engine->getInteger(decl, "#col");
    column = line == 1 ? col : col - 1; // as in indexOfPosition
    return true;
}

QModelIndex EditorOutline::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0)
        return QModelIndex();
    // row is not checked against the list's end; data and positionOfIndex turn away an id beyond
    // it.
    return createIndex(row, column, quintptr(row));
}

QModelIndex EditorOutline::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int EditorOutline::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : d_imp->d_rows.size() + 1;
}

int EditorOutline::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant EditorOutline::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return QVariant();
    const int id = int(index.internalId());
    if (id == 0) {
        if (role != Qt::DisplayRole)
            return QVariant();
        return d_imp->d_rows.isEmpty() ? tr("<No Symbols>") : tr("<Select Symbol>");
    }
    if (id > d_imp->d_rows.size())
        return QVariant();
    const Row &row = d_imp->d_rows.at(id - 1);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(row.name);
    if (role == Qt::DecorationRole && d_imp->engine) {
        const QString image = imageOfKind(d_imp->engine->getInteger(row.decl, "#kind"));
        if (!image.isEmpty())
            return QPixmap(image);
    }
    return QVariant();
}

} // namespace tarn
