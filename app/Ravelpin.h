#pragma once

#include <QApplication>

#include <memory>

namespace ravelpin {

class TForm1;
class TForm2;

// QApplication keeps the argument count and vector it is given for its whole
// life, so they must exist before it and outlive it.
struct ProgramArguments {
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
};

// The application: its title, icon and version, the two windows in the order
// they are made, and the outer guard of the event loop.
class Ravelpin : private ProgramArguments, public QApplication {
public:
    // Takes no command-line argument into account.
    explicit Ravelpin(const char* program);
    ~Ravelpin() override;

    // Shows the main window and runs the loop until it is closed; returns 0.
    int Run();

    // Hands a failure that escaped an event handler to the top-level report.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
};

} // namespace ravelpin
