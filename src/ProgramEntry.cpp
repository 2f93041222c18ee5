// See ProgramEntry.h.
#include "ProgramEntry.h"

#include "AppIcon.h"
#include "Fonts.h"
#include "untPrincipal.h"
#include "vcl/Dialogs.h"
#include "vcl/TApplication.h"

#include <QStyleFactory>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

namespace tavolim {

void MaskFloatingPointExceptions()
{
    fedisableexcept(FE_ALL_EXCEPT);
}

bool DisplayAvailable(std::string *why)
{
    int screen = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screen);
    const int error = xcb_connection_has_error(c);
    xcb_disconnect(c);
    if (error == 0)
        return true;
    if (why) {
        const char *display = std::getenv("DISPLAY");
        *why = display && *display
                   ? std::string("cannot connect to the X display \"") + display + "\""
                   : std::string("no X display is set (DISPLAY is empty)");
    }
    return false;
}

QtArguments::QtArguments(int argc, char **argv)
{
    m_strings.assign(argv, argv + argc);
    m_strings.insert(m_strings.begin() + (argc > 0 ? 1 : 0), {"-platform", "xcb"});
    for (std::string &s : m_strings)
        m_pointers.push_back(s.data());
    m_argc = static_cast<int>(m_pointers.size());
    m_pointers.push_back(nullptr);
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

    std::string why;
    if (!DisplayAvailable(&why)) {
        std::fprintf(stderr,
                     "tavolim: %s.\n"
                     "Tavolim needs a graphical desktop (X11, or Wayland with XWayland).\n"
                     "Tavolim precisa de um ambiente gráfico (X11, ou Wayland com XWayland).\n",
                     why.c_str());
        return 1;
    }

    QtArguments args(argc, argv);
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
