/*
 * Declares the dialog that drives a DeviceTester through its signals; the test begins in the
 * constructor, so creating the dialog is enough to start it.
 */
#pragma once

#include "idevice.h"

#include <QDialog>

QT_BEGIN_NAMESPACE
class QDialogButtonBox;
class QPlainTextEdit;
QT_END_NAMESPACE

namespace ProjectExplorer {
namespace Internal {

// Runs a device's test and shows what it reports.
class DeviceTestDialog : public QDialog
{
    Q_OBJECT

public:
    DeviceTestDialog(const IDevice::ConstPtr &deviceConfiguration, QWidget *parent = nullptr);

    void reject() override;

private:
    void handleProgressMessage(const QString &message);
    void handleErrorMessage(const QString &message);
    void handleTestFinished(DeviceTester::TestResult result);
    void addText(const QString &text, const QString &color, bool bold);

    // Null when the device has no tester.
    DeviceTester *const m_deviceTester;
    // Stays false until the tester reports its end; while false, reject() stops the test.
    bool m_finished = false;
    QPlainTextEdit *m_textEdit;
    QDialogButtonBox *m_buttonBox;
};

} // namespace Internal
} // namespace ProjectExplorer
