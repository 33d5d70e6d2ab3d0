#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QFont>
#include <QFontDatabase>
#include <QPointer>

#include <functional>
#include <memory>

namespace Help::Internal {

class HelpViewer;

// Help > General: the help pages' fallback font, what context help and the
// help start show, the home page and whether closing the last page returns
// to the editor. apply() stores only what differs from what was read.
class GeneralSettingsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    // The Help mode's current viewer, or null; asked each time, since the
    // Help mode builds its viewers only when first shown.
    using CurrentViewer = std::function<HelpViewer *()>;

    explicit GeneralSettingsPage(const CurrentViewer &currentViewer = {},
                                 QObject *parent = nullptr);
    ~GeneralSettingsPage() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

    // The index of the size item nearest to the point size, the earlier of
    // two equally near; -1 without items or widget. The items ascend.
    int closestSizeIndex(int desiredPointSize) const;

signals:
    void fontChanged();

private slots:
    void setCurrentPage();
    void setBlankPage();
    void setDefaultPage();
    void importBookmarks();
    void exportBookmarks();

private:
    struct Form;

    void populateSizes();
    void populateStyles();
    QFont fontFromForm() const;
    HelpViewer *currentViewer() const;

    QFont m_appliedFont;
    QFontDatabase m_fontDatabase;
    QString m_appliedHomePage;
    int m_appliedContextHelpOption = 0;
    int m_appliedStartOption = 0;
    bool m_appliedReturnOnClose = false;
    QPointer<QWidget> m_widget;
    std::unique_ptr<Form> m_ui;
    CurrentViewer m_currentViewer;
};

} // namespace Help::Internal
