#include "qhelpengine.h"

#include "qhelpenginecore_p.h"

// Models are not there yet: the engine is its core for now.
class QHelpEnginePrivate : public QHelpEngineCorePrivate
{
    Q_OBJECT

public:
    QHelpContentModel *contentModel = nullptr;
    QHelpIndexModel *indexModel = nullptr;
};

QHelpEngine::QHelpEngine(const QString &collectionFile, QObject *parent)
    : QHelpEngine(new QHelpEnginePrivate, collectionFile, parent)
{
}

QHelpEngine::QHelpEngine(QHelpEnginePrivate *d, const QString &collectionFile, QObject *parent)
    : QHelpEngineCore(d, parent)
    , d(d)
{
    d->init(collectionFile, this);
}

QHelpEngine::~QHelpEngine() = default;

QHelpContentModel *QHelpEngine::contentModel() const
{
    return d->contentModel;
}

QHelpIndexModel *QHelpEngine::indexModel() const
{
    return d->indexModel;
}

#include "qhelpengine.moc"
