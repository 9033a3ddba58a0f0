// The start-up peer: one blank WebKitGTK window showing a local page, the
// size of Lunobe's main window. It writes "<event> <monotonic ms>" lines to
// the descriptor named by STARTUP_EVENT_FD: "load" when the page has loaded,
// "frame" at the first paint of the window after that.
//
//   startup-peer [page.html [data-dir]]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

struct Peer {
  int fd = -1;
  bool loaded = false;
  bool pagePainted = false;
  bool armed = false;
  bool reported = false;
  GtkWidget* view = nullptr;
};

void event(const Peer& p, const char* name) {
  if (p.fd < 0) return;
  // g_get_monotonic_time() is CLOCK_MONOTONIC, the clock the harness reads.
  char line[64];
  int n = std::snprintf(line, sizeof line, "%s %.3f\n", name, g_get_monotonic_time() / 1000.0);
  if (write(p.fd, line, n) != n) std::perror("startup-peer: event");
}

// The load is finished and the page has been through a rendering update: the
// next draw of the view puts the page's pixels on the window.
void arm(Peer& p) {
  if (p.armed || !p.loaded || !p.pagePainted) return;
  p.armed = true;
  gtk_widget_queue_draw(p.view);
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent ev, gpointer data) {
  auto& p = *static_cast<Peer*>(data);
  if (ev != WEBKIT_LOAD_FINISHED) return;
  p.loaded = true;
  event(p, "load");
  arm(p);
}

void onPagePainted(WebKitUserContentManager*, gpointer, gpointer data) {
  auto& p = *static_cast<Peer*>(data);
  p.pagePainted = true;
  arm(p);
}

gboolean onDrawn(GtkWidget*, cairo_t*, gpointer data) {
  auto& p = *static_cast<Peer*>(data);
  if (p.armed && !p.reported) {
    p.reported = true;
    event(p, "frame");
  }
  return FALSE;
}

// Two animation frames after the load event the first frame of the loaded
// page has been produced; the page then tells the window.
const char kAfterPaint[] =
    "(function () {"
    "  function go() { requestAnimationFrame(function () { requestAnimationFrame(function () {"
    "    window.webkit.messageHandlers.painted.postMessage(0); }); }); }"
    "  if (document.readyState === 'complete') go(); else addEventListener('load', go);"
    "})();";

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  Peer peer;
  if (const char* fd = std::getenv("STARTUP_EVENT_FD")) peer.fd = std::atoi(fd);

  std::string page = argc > 1 ? argv[1] : STARTUP_PAGE;
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(page.c_str(), nullptr, &error);
  if (!uri) {
    std::fprintf(stderr, "startup-peer: %s\n", error->message);
    return 2;
  }

  // A data folder of its own keeps each run a first start.
  WebKitWebContext* context = nullptr;
  if (argc > 2) {
    gchar* data = g_build_filename(argv[2], "data", nullptr);
    gchar* cache = g_build_filename(argv[2], "cache", nullptr);
    WebKitWebsiteDataManager* manager =
        webkit_website_data_manager_new("base-data-directory", data, "base-cache-directory", cache, nullptr);
    context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    g_free(data);
    g_free(cache);
  } else {
    context = webkit_web_context_new();
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler(content, "painted");
  g_signal_connect(content, "script-message-received::painted", G_CALLBACK(onPagePainted), &peer);
  WebKitUserScript* script = webkit_user_script_new(kAfterPaint, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "startup-peer");
  gtk_window_set_default_size(GTK_WINDOW(window), 1380, 860);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  peer.view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  g_object_unref(context);
  g_object_unref(content);
  g_signal_connect(peer.view, "load-changed", G_CALLBACK(onLoadChanged), &peer);
  g_signal_connect_after(peer.view, "draw", G_CALLBACK(onDrawn), &peer);
  gtk_container_add(GTK_CONTAINER(window), peer.view);

  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(peer.view), uri);
  g_free(uri);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
