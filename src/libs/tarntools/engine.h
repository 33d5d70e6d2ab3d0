#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QPair>
#include <QSharedData>
#include <QString>

#include <cstdarg>
#include <cstdint>
#include <initializer_list>

struct lua_State;

namespace tarn {

// Owns one Lua state with the Tarn engine and answers questions about the
// parsed model by integer references, which stay valid until the next parse.
// Shared by reference count; used on the GUI thread only.
class Engine : public QSharedData
{
public:
    using Logger = void (*)(int level, void *data, const char *file, uint32_t loc,
                            const char *format, va_list args);
    using BeginOp = int (*)(int op, const char *command, int toolchain, int os, void *data);
    using Param = void (*)(int kind, const char *value, void *data);
    using EndOp = void (*)(void *data);
    using Fork = void (*)(int n, void *data);

    struct ParseParams
    {
        QByteArray rootSourceDir;
        QByteArray buildDir;
        QByteArray buildMode;
        QByteArray toolchainPath;
        QByteArray toolchainPrefix;
        QByteArray os;
        QByteArray toolchain;
        int toolchainVer = 0;
        QByteArray cpu;
        QByteArray wordSize;
        QList<QPair<QByteArray, QByteArray>> params; // an empty value means "true"
        QByteArrayList targets;                      // empty: the default products
    };

    struct Loc
    {
        int row = 0;
        quint16 col = 0; // from 1
        quint16 len = 0; // of the declaration's name, in characters
    };

    struct FileLocs
    {
        QString file;
        QList<Loc> locs;
    };

    Engine();
    ~Engine();

    void setLogger(Logger logger, void *data);

    bool parse(const ParseParams &params, bool select);
    bool visit(BeginOp beginOp, Param param, EndOp endOp, Fork fork, void *user,
               const QByteArrayList &targets);
    bool createBuildDirs();

    int getRootModule();
    int getGlobals();
    QList<int> getSubModules(int module);
    QList<int> getDecls(int module);
    // kind 2 executables, 3 compiled products, anything else every product;
    // kind 1 also takes classes with sources and without use_deps.
    QList<int> getAllProducts(int module, int kind, bool onlyActive);
    void collectProducts(int module, QList<int> &list, int kind, bool onlyActive);
    QStringList getAllSources(int product, bool withGenerated);
    // Whether getAllSources with the generated ones gives more.
    bool hasGeneratedSources(int product);
    QByteArrayList getDefines(int product);
    QStringList getIncludePaths(int product);
    QByteArray getDesig(int ref);
    QByteArray getString(int ref, const char *field, bool fromInstance = false);
    QString getPath(int ref, const char *field);
    int getInteger(int ref, const char *field);
    int getObject(int ref, const char *field);
    int getOwner(int ref);
    int getOwningModule(int ref);
    bool isActive(int ref);
    bool isa(int ref, const char *className);
    int findModule(const QString &filePath);
    QList<int> findDeclByPos(const QString &file, int row, int col);
    QString findPathByPos(const QString &file, int row, int col);
    QList<FileLocs> getUsages(int ref);
    QList<Loc> getUsagesInFile(int ref, const QString &file);

    // Only for tests of the stack discipline.
    lua_State *luaState() const;

    class Imp;

private:
    Q_DISABLE_COPY(Engine)

    int getRef(int index);
    bool pushRef(int ref);
    // References of the module's elements of those kinds, in source order.
    QList<int> moduleElements(int module, std::initializer_list<int> kinds);

    Imp *d_imp;
};

} // namespace tarn
