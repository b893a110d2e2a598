#include "Ravelpin.h"

#include "top_level_report.h"

#include "ui/Unit1.h"
#include "ui/aproposde.h"
#include "ui/handler_guard.h"

#include <QIcon>

namespace ravelpin {

Ravelpin::Ravelpin(const char* program)
    : ProgramArguments{1, {const_cast<char*>(program), nullptr}}, QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Ravelpin"));
    setApplicationDisplayName(QStringLiteral("Ravelpin"));
    setApplicationVersion(QStringLiteral("1.0.0.0"));
    setDesktopFileName(QStringLiteral("ravelpin"));
    setWindowIcon(QIcon(QStringLiteral(":/ravelpin.xpm")));
    setStyle(QStringLiteral("Fusion"));
    SetTopLevelReport(ShowTopLevelError);

    form1_ = std::make_unique<TForm1>();
    form2_ = std::make_unique<TForm2>(form1_.get());
}

// The about box goes first, then the main window.
Ravelpin::~Ravelpin()
{
    form2_.reset();
    form1_.reset();
    SetTopLevelReport({});
}

int Ravelpin::Run()
{
    form1_->show();
    return exec();
}

bool Ravelpin::notify(QObject* receiver, QEvent* event)
{
    bool handled = true;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace ravelpin
