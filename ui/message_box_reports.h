#pragma once

#include "remap/run_reports.h"

class QWidget;

namespace ravelpin {

// A run's reports as modal message boxes over the window: the check failure
// ("Erreur", stop icon) and the completion notice ("Ravelpin", no icon).
class MessageBoxReports : public RunReports {
public:
    explicit MessageBoxReports(QWidget* parent) : parent_(parent) {}

    void CheckFailure(const std::string& text) override;
    void Completion(const std::string& text) override;

private:
    QWidget* parent_;
};

} // namespace ravelpin
