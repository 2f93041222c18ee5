/* Preloaded by bench/startup_cpu.py into the program it times: notes, once,
 * the moment the process hands its first frame to the window system, and the
 * processor time (user + system, all threads) it has used up to then.
 *   Wayland: the first wl_surface.commit of a surface with a buffer attached.
 *   X11: the first image put into a window (core or MIT-SHM, through xcb or
 *   Xlib: Qt's backing store and Mesa's software GLX both draw that way).
 * The line "<CLOCK_MONOTONIC ns> <process CPU ns>" goes to the file named by
 * FIRSTFRAME_FILE. The program itself is not changed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int noted;

static void note_first_frame(void)
{
    if (__atomic_exchange_n(&noted, 1, __ATOMIC_SEQ_CST))
        return;
    struct timespec mono, cpu;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    clock_gettime(CLOCK_MONOTONIC, &mono);
    const char *path = getenv("FIRSTFRAME_FILE");
    if (!path)
        return;
    char line[64];
    const int n = snprintf(line, sizeof line, "%lld %lld\n",
                           (long long)mono.tv_sec * 1000000000LL + mono.tv_nsec,
                           (long long)cpu.tv_sec * 1000000000LL + cpu.tv_nsec);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (write(fd, line, (size_t)n) != n) {
            /* nothing to do: the harness reads no time and says so */
        }
        close(fd);
    }
}

/* ---- Wayland ---- */
struct wl_proxy;
struct wl_interface;
typedef const char *(*get_class_fn)(struct wl_proxy *);

enum { SurfaceAttach = 1, SurfaceCommit = 6, MaxSurfaces = 64, ForwardedArgs = 8 };
static struct wl_proxy *with_buffer[MaxSurfaces];

typedef struct wl_proxy *(*marshal_flags_fn)(struct wl_proxy *, uint32_t,
                                             const struct wl_interface *, uint32_t, uint32_t, ...);

/* Every argument of a request is passed as one 8-byte slot on x86-64 and
 * AArch64 (integers, fixed-point numbers, pointers, descriptors): the slots are
 * handed on as they came, and the callee reads as many as the request has. */
struct wl_proxy *wl_proxy_marshal_flags(struct wl_proxy *proxy, uint32_t opcode,
                                        const struct wl_interface *interface, uint32_t version,
                                        uint32_t flags, ...)
{
    /* Looked up when first called, in the library itself: it may have come
     * with a plugin, out of the global scope that RTLD_NEXT searches. */
    static marshal_flags_fn real;
    static get_class_fn get_class;
    if (!real) {
        void *wayland = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
        real = (marshal_flags_fn)dlsym(wayland, "wl_proxy_marshal_flags");
        get_class = (get_class_fn)dlsym(wayland, "wl_proxy_get_class");
    }
    intptr_t a[ForwardedArgs];
    va_list ap;
    va_start(ap, flags);
    for (int i = 0; i < ForwardedArgs; ++i)
        a[i] = va_arg(ap, intptr_t);
    va_end(ap);

    if (!noted && strcmp(get_class(proxy), "wl_surface") == 0) {
        if (opcode == SurfaceAttach && a[0] != 0) {
            for (int i = 0; i < MaxSurfaces; ++i)
                if (!with_buffer[i] || with_buffer[i] == proxy) {
                    with_buffer[i] = proxy;
                    break;
                }
        } else if (opcode == SurfaceCommit) {
            for (int i = 0; i < MaxSurfaces && with_buffer[i]; ++i)
                if (with_buffer[i] == proxy) {
                    /* Noted as the commit is sent: its own cost is not counted. */
                    note_first_frame();
                    break;
                }
        }
    }
    return real(proxy, opcode, interface, version, flags, a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                a[7]);
}

/* ---- X11 ---- */
/* Small images (cursors, say) are not a frame: 64 x 64 pixels at least. */
#define FORWARD(ret, name, library, params, args, pixels)                                          \
    ret name params                                                                                \
    {                                                                                              \
        static ret(*real) params;                                                                  \
        if (!real)                                                                                 \
            real = (ret(*) params)dlsym(dlopen(library, RTLD_LAZY | RTLD_NOLOAD), #name);          \
        if ((unsigned long)(pixels) >= 64 * 64)                                                    \
            note_first_frame();                                                                    \
        return real args;                                                                          \
    }

typedef struct
{
    unsigned int sequence;
} cookie_t;
struct xcb_connection_t;
struct _XDisplay;
struct _XGC;
struct _XImage;

// The plain and the _checked variant of each call take the same arguments.
#define PUT_IMAGE_PARAMS                                                                           \
    (struct xcb_connection_t * c, uint8_t format, uint32_t drawable, uint32_t gc, uint16_t width,  \
     uint16_t height, int16_t dst_x, int16_t dst_y, uint8_t left_pad, uint8_t depth,               \
     uint32_t data_len, const uint8_t *data)
#define PUT_IMAGE_ARGS                                                                             \
    (c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data)
#define SHM_PUT_IMAGE_PARAMS                                                                       \
    (struct xcb_connection_t * c, uint32_t drawable, uint32_t gc, uint16_t total_width,            \
     uint16_t total_height, uint16_t src_x, uint16_t src_y, uint16_t src_width,                    \
     uint16_t src_height, int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,             \
     uint8_t send_event, uint32_t shmseg, uint32_t offset)
#define SHM_PUT_IMAGE_ARGS                                                                         \
    (c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x,       \
     dst_y, depth, format, send_event, shmseg, offset)

FORWARD(cookie_t, xcb_put_image, "libxcb.so.1", PUT_IMAGE_PARAMS, PUT_IMAGE_ARGS, width *height)
FORWARD(cookie_t, xcb_put_image_checked, "libxcb.so.1", PUT_IMAGE_PARAMS, PUT_IMAGE_ARGS,
        width *height)
FORWARD(cookie_t, xcb_shm_put_image, "libxcb-shm.so.0", SHM_PUT_IMAGE_PARAMS, SHM_PUT_IMAGE_ARGS,
        src_width *src_height)
FORWARD(cookie_t, xcb_shm_put_image_checked, "libxcb-shm.so.0", SHM_PUT_IMAGE_PARAMS,
        SHM_PUT_IMAGE_ARGS, src_width *src_height)
FORWARD(int, XPutImage, "libX11.so.6",
        (struct _XDisplay * d, unsigned long drawable, struct _XGC *gc, struct _XImage *image,
         int src_x, int src_y, int dst_x, int dst_y, unsigned int width, unsigned int height),
        (d, drawable, gc, image, src_x, src_y, dst_x, dst_y, width, height), width *height)
FORWARD(int, XShmPutImage, "libXext.so.6",
        (struct _XDisplay * d, unsigned long drawable, struct _XGC *gc, struct _XImage *image,
         int src_x, int src_y, int dst_x, int dst_y, unsigned int width, unsigned int height,
         int send_event),
        (d, drawable, gc, image, src_x, src_y, dst_x, dst_y, width, height, send_event),
        width *height)
