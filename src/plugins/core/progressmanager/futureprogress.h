#pragma once

#include <core/id.h>

#include <QFuture>
#include <QWidget>

#include <functional>

namespace Core {

class FutureProgressPrivate;

// The widget of one background task: a progress bar with title and cancel
// button, an optional custom widget below it, and the rules by which a
// finished task goes away.
class FutureProgress : public QWidget
{
    Q_OBJECT

public:
    enum FinishPolicy {
        FadeWhenFinished,
        KeepUntilUserInput,
        KeepAlways
    };

    explicit FutureProgress(QWidget *parent = nullptr);
    ~FutureProgress() override;

    bool eventFilter(QObject *object, QEvent *event) override;

    void setTitle(const QString &title);
    QString title() const;

    void setType(Id type);
    Id type() const;

    void setFinishPolicy(FinishPolicy policy);

    void setFuture(const QFuture<void> &future);
    QFuture<void> future() const;

    void setWidget(QWidget *widget);
    QWidget *widget() const;

    void setStatusBarWidget(QWidget *widget);
    QWidget *statusBarWidget() const;

    bool isFading() const;

    QSize sizeHint() const override;

    bool hasError() const;

    // Starts the one-shot timers after which finished tasks fade: called with
    // the delay, the object whose lifetime bounds the timer and what to run.
    // Replaceable so that tests need not wait; an empty one restores QTimer.
    using FadeTimer = std::function<void(int msec, QObject *context,
                                         const std::function<void()> &fade)>;
    static void setFadeTimer(const FadeTimer &timer);

signals:
    void clicked();
    void finished();
    void canceled();
    void removeMe();
    void hasErrorChanged();
    void fadeStarted();
    void statusBarWidgetChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void updateToolTip(const QString &text);
    void cancel();
    void setStarted();
    void setFinished();
    void setProgressRange(int min, int max);
    void setProgressValue(int val);
    void setProgressText(const QString &text);

private:
    friend class FutureProgressPrivate;
    FutureProgressPrivate *d;
};

} // namespace Core
