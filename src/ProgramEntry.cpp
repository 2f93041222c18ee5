// See ProgramEntry.h.
#include "ProgramEntry.h"

#include "AppIcon.h"
#include "Fonts.h"
#include "platform/WindowSystem.h"
#include "untPrincipal.h"
#include "vcl/Dialogs.h"
#include "vcl/TApplication.h"

#include <QStyleFactory>
#include <cfenv>
#include <cstdio>

namespace tavolim {

void MaskFloatingPointExceptions()
{
    fedisableexcept(FE_ALL_EXCEPT);
}

std::optional<std::string> ChooseWindowSystem()
{
    // Without a server Qt would abort with a crash: say why instead.
    const PlatformChoice choice = ChoosePlatform(QtToldPlatform(), CurrentSession(), SystemProbe());
    if (choice.reachable)
        return choice.qtPlatform;
    std::fprintf(stderr,
                 "tavolim: %s.\n"
                 "Tavolim needs a graphical desktop (Wayland or X11).\n"
                 "Tavolim precisa de um ambiente gráfico (Wayland ou X11).\n",
                 NoDesktopReason().c_str());
    return std::nullopt;
}

void SetUpApplication()
{
    TApplication::setApplicationName(QStringLiteral("Tavolim"));
    TApplication::setApplicationDisplayName(QStringLiteral("Tavolim"));
    TApplication::setApplicationVersion(QStringLiteral(TAVOLIM_VERSION));
    TApplication::setDesktopFileName(QStringLiteral(TAVOLIM_APP_ID));
    // The window takes this same icon (WindowIcon), so it is decoded once.
    TApplication::setWindowIcon(TavolimIcon());
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows")))
        TApplication::setStyle(style);
}

int RunTavolim(int argc, char **argv)
{
    MaskFloatingPointExceptions();

    const std::optional<std::string> platform = ChooseWindowSystem();
    if (!platform)
        return 1;

    QtArguments args(argc, argv, *platform);
    TApplication app(args.argc(), args.argv());
    SetUpApplication();
    RegisterEmbeddedFonts();

    try {
        Form1 = new TForm1;
    } catch (const std::exception &e) {
        ReportStartFailure(e.what());
        return 1;
    }
    // The window maps with its splash first; OpenGL, the faces and the tone
    // device are set up right after its first frame. If that fails, the window
    // is hidden and the loop ends here.
    Form1->OnSetUpFailure = [] { TApplication::exit(1); };
    Form1->show();
    Form1->activateWindow();
    const int status = TApplication::exec();
    const std::optional<std::string> failure = Form1->setUp().failure();
    delete Form1;
    if (failure) {
        ReportStartFailure(failure->c_str());
        return 1;
    }
    return status;
}

void ReportStartFailure(const char *message)
{
    std::fprintf(stderr, "tavolim: %s\n", message);
    dialogs().showException(QString::fromUtf8(message));
}

} // namespace tavolim
