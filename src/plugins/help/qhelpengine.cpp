/*
 * Ties a content model and an index model to the engine core. The private object makes both models
 * and rebuilds them for the current filter when the core reports a finished set-up or a changed
 * filter. The core owns and deletes that object; the pointer kept here is the same one, typed so
 * that the models can be reached.
 */
#include "qhelpengine.h"

#include "qhelpcontentwidget.h"
#include "qhelpenginecore_p.h"
#include "qhelpindexwidget.h"

class QHelpEnginePrivate : public QHelpEngineCorePrivate
{
    Q_OBJECT

public:
    void init(const QString &collectionFile, QHelpEngineCore *helpEngineCore) override;

    QHelpContentModel *contentModel = nullptr;
    QHelpIndexModel *indexModel = nullptr;

private slots:
    void applyCurrentFilter();
};

// Runs again on the same object when setCollectionFile() changes the collection. The null checks
// then keep the models that views may hold, and the unique connections keep one signal from
// rebuilding them twice.
void QHelpEnginePrivate::init(const QString &collectionFile, QHelpEngineCore *helpEngineCore)
{
    QHelpEngineCorePrivate::init(collectionFile, helpEngineCore);
    if (!contentModel)
        contentModel = new QHelpContentModel(this);
    if (!indexModel)
        indexModel = new QHelpIndexModel(this);
    connect(helpEngineCore, &QHelpEngineCore::setupFinished,
            this, &QHelpEnginePrivate::applyCurrentFilter, Qt::UniqueConnection);
    connect(helpEngineCore, &QHelpEngineCore::currentFilterChanged,
            this, &QHelpEnginePrivate::applyCurrentFilter, Qt::UniqueConnection);
}

void QHelpEnginePrivate::applyCurrentFilter()
{
    // After a failed set-up the models keep what they show; before one they
    // wait for it.
    if (needsSetup || !error.isEmpty())
        return;
    contentModel->createContents(currentFilter);
    indexModel->createIndex(currentFilter);
}

QHelpEngine::QHelpEngine(const QString &collectionFile, QObject *parent)
    : QHelpEngine(new QHelpEnginePrivate, collectionFile, parent)
{
}

QHelpEngine::QHelpEngine(QHelpEnginePrivate *d, const QString &collectionFile, QObject *parent)
    : QHelpEngineCore(d, parent)
    , d(d)
{
    // The core constructor used here does not call init(), so it has to happen in this body.
    d->init(collectionFile, this);
}

QHelpEngine::~QHelpEngine()
{
    // Both threads end before the core drops the readers they point to.
    d->contentModel->invalidateContents(true);
    d->indexModel->invalidateIndex(true);
}

QHelpContentModel *QHelpEngine::contentModel() const
{
    return d->contentModel;
}

QHelpIndexModel *QHelpEngine::indexModel() const
{
    return d->indexModel;
}

#include "qhelpengine.moc"
