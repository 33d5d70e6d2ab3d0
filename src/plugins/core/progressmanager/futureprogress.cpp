#include "futureprogress.h"

#include "progressbar.h"

#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Utils;

namespace Core {

const int shortNotificationTimeout = 1000;
const int notificationTimeout = 8000;

static FutureProgress::FadeTimer &fadeTimer()
{
    static FutureProgress::FadeTimer timer;
    return timer;
}

static void startFadeTimer(int msec, QObject *context, const std::function<void()> &fade)
{
    if (fadeTimer())
        fadeTimer()(msec, context, fade);
    else
        QTimer::singleShot(msec, context, fade);
}

class FutureProgressPrivate : public QObject
{
    Q_OBJECT

public:
    explicit FutureProgressPrivate(FutureProgress *q);

    void scheduleFade();

public slots:
    void fadeAway();

public:
    QFutureWatcher<void> m_watcher;
    Internal::ProgressBar *m_progress;
    QPointer<QWidget> m_widget;
    QHBoxLayout *m_widgetLayout;
    QPointer<QWidget> m_statusBarWidget;
    Id m_type;
    FutureProgress::FinishPolicy m_finishPolicy = FutureProgress::FadeWhenFinished;
    bool m_waitingForUserInteraction = false;
    FutureProgress *m_q;
    bool m_fadeScheduled = false;
    bool m_isFading = false;
};

FutureProgressPrivate::FutureProgressPrivate(FutureProgress *q)
    : m_progress(new Internal::ProgressBar)
    , m_widgetLayout(new QHBoxLayout)
    , m_q(q)
{
}

void FutureProgressPrivate::scheduleFade()
{
    if (m_fadeScheduled)
        return;
    if (m_finishPolicy == FutureProgress::KeepUntilUserInput
            || (m_finishPolicy == FutureProgress::FadeWhenFinished && m_progress->hasError())) {
        m_waitingForUserInteraction = true;
        qApp->installEventFilter(m_q);
        m_fadeScheduled = true;
    } else if (m_finishPolicy == FutureProgress::FadeWhenFinished) {
        startFadeTimer(shortNotificationTimeout, this, [this] { fadeAway(); });
        m_fadeScheduled = true;
    }
}

void FutureProgressPrivate::fadeAway()
{
    m_isFading = true;
    m_q->hide();
    m_q->setMaximumHeight(0);
    emit m_q->fadeStarted();
    emit m_q->removeMe();
}

FutureProgress::FutureProgress(QWidget *parent)
    : QWidget(parent)
    , d(new FutureProgressPrivate(this))
{
    auto layout = new QVBoxLayout;
    setLayout(layout);
    layout->addWidget(d->m_progress);
    layout->setMargin(0);
    layout->setSpacing(0);
    layout->addLayout(d->m_widgetLayout);
    d->m_widgetLayout->setContentsMargins(7, 0, 7, 2);
    d->m_widgetLayout->setSpacing(0);
    setMinimumWidth(100);
    setMaximumWidth(300);

    connect(&d->m_watcher, &QFutureWatcherBase::started, this, &FutureProgress::setStarted);
    connect(&d->m_watcher, &QFutureWatcherBase::finished, this, &FutureProgress::setFinished);
    connect(&d->m_watcher, &QFutureWatcherBase::canceled, this, &FutureProgress::canceled);
    connect(&d->m_watcher, &QFutureWatcherBase::progressRangeChanged,
            this, &FutureProgress::setProgressRange);
    connect(&d->m_watcher, &QFutureWatcherBase::progressValueChanged,
            this, &FutureProgress::setProgressValue);
    connect(&d->m_watcher, &QFutureWatcherBase::progressTextChanged,
            this, &FutureProgress::setProgressText);
    connect(d->m_progress, &Internal::ProgressBar::clicked, this, &FutureProgress::cancel);
}

FutureProgress::~FutureProgress()
{
    // Deleted while waiting for input: the application must not keep filtering through us.
    qApp->removeEventFilter(this);
    delete d->m_widget.data();
    // The progress manager only borrows the status bar widget and holds it guarded.
    delete d->m_statusBarWidget.data();
    delete d;
}

void FutureProgress::setWidget(QWidget *widget)
{
    delete d->m_widget.data();
    if (widget) {
        QSizePolicy sp = widget->sizePolicy();
        sp.setHorizontalPolicy(QSizePolicy::Ignored);
        widget->setSizePolicy(sp);
        d->m_widgetLayout->addWidget(widget);
    }
    d->m_widget = widget;
}

QWidget *FutureProgress::widget() const
{
    return d->m_widget;
}

void FutureProgress::setStatusBarWidget(QWidget *widget)
{
    if (widget == d->m_statusBarWidget)
        return;
    delete d->m_statusBarWidget.data();
    d->m_statusBarWidget = widget;
    emit statusBarWidgetChanged();
}

QWidget *FutureProgress::statusBarWidget() const
{
    return d->m_statusBarWidget;
}

void FutureProgress::setTitle(const QString &title)
{
    d->m_progress->setTitle(title);
}

QString FutureProgress::title() const
{
    return d->m_progress->title();
}

void FutureProgress::setType(Id type)
{
    d->m_type = type;
}

Id FutureProgress::type() const
{
    return d->m_type;
}

void FutureProgress::setFinishPolicy(FinishPolicy policy)
{
    if (d->m_finishPolicy == policy)
        return;
    d->m_finishPolicy = policy;

    if (d->m_watcher.future().isFinished())
        d->scheduleFade();
}

void FutureProgress::setFuture(const QFuture<void> &future)
{
    if (d->m_watcher.future() == future)
        return;
    d->m_watcher.setFuture(future);
}

QFuture<void> FutureProgress::future() const
{
    return d->m_watcher.future();
}

bool FutureProgress::isFading() const
{
    return d->m_isFading;
}

bool FutureProgress::hasError() const
{
    return d->m_progress->hasError();
}

QSize FutureProgress::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), minimumHeight());
}

void FutureProgress::updateToolTip(const QString &text)
{
    setToolTip(QLatin1String("<b>") + title().toHtmlEscaped() + QLatin1String("</b><br>")
               + text.toHtmlEscaped());
}

void FutureProgress::cancel()
{
    d->m_watcher.future().cancel();
}

void FutureProgress::setStarted()
{
    d->m_progress->reset();
    d->m_progress->setError(false);
    d->m_progress->setRange(d->m_watcher.progressMinimum(), d->m_watcher.progressMaximum());
    d->m_progress->setValue(d->m_watcher.progressValue());
}

void FutureProgress::setFinished()
{
    updateToolTip(d->m_watcher.future().progressText());

    d->m_progress->setFinished(true);

    if (d->m_watcher.future().isCanceled()) {
        d->m_progress->setError(true);
        emit hasErrorChanged();
    } else {
        d->m_progress->setError(false);
    }
    emit finished();
    d->scheduleFade();
}

void FutureProgress::setProgressRange(int min, int max)
{
    d->m_progress->setRange(min, max);
}

void FutureProgress::setProgressValue(int val)
{
    d->m_progress->setValue(val);
}

void FutureProgress::setProgressText(const QString &text)
{
    updateToolTip(text);
}

void FutureProgress::setFadeTimer(const FadeTimer &timer)
{
    fadeTimer() = timer;
}

bool FutureProgress::eventFilter(QObject *, QEvent *e)
{
    if (d->m_finishPolicy != KeepAlways && d->m_waitingForUserInteraction
            && (e->type() == QEvent::MouseMove || e->type() == QEvent::KeyPress)) {
        qApp->removeEventFilter(this);
        d->m_waitingForUserInteraction = false;
        startFadeTimer(notificationTimeout, d, [this] { d->fadeAway(); });
    }
    return false;
}

void FutureProgress::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mousePressEvent(event);
}

void FutureProgress::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (isFlatThemeStyle())
        p.fillRect(rect(), globalThemeColor(Theme::FutureProgressBackgroundColor));
    else
        p.fillRect(rect(), StyleHelper::statusBarGradient(rect()));
}

} // namespace Core

#include "futureprogress.moc"
