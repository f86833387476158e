// A small desktop notification server for tests: owns org.freedesktop.Notifications on the
// session bus it is given (DBUS_SESSION_BUS_ADDRESS) and writes one JSON line per call to the
// file named on its command line: first {"ready": true} once the name is its own, then
// {"call": "Notify", "app": ..., "summary": ..., "body": ..., "icon": ..., "channel": ...,
// "urgency": ...} or {"call": "CloseNotification", "id": ...}. It ends when its bus goes.
//   test_notification_server OUT_FILE
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

// GDBus checks calls against these signatures before OnCall sees them, so the format strings in
// OnCall must match them argument for argument.
const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

FILE* g_out = nullptr;
guint g_next = 1;
// Global because the callbacks in main are captureless lambdas, as C function pointers require.
GMainLoop* g_loop = nullptr;

// Makes a JSON string literal; null becomes an empty string. Bytes from 0x80 up pass through, so
// UTF-8 text stays as it came.
std::string Quote(const char* s) {
  std::string q = "\"";
  for (const char* p = s ? s : ""; *p; ++p) {
    // With a signed char, UTF-8 bytes would be negative and fall into the control character
    // branch.
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      q += '\\';
      q += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      q += buf;
    } else {
      q += static_cast<char>(c);
    }
  }
  return q + "\"";
}

void Write(const std::string& line) {
  std::fprintf(g_out, "%s\n", line.c_str());
  // Flushed line by line so that a test reading the file sees each call while the server still
  // runs.
  std::fflush(g_out);
}

// Handles every method of the interface. Each branch must answer the invocation exactly once,
// because the return functions take ownership of it and the caller may be waiting.
void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* params, GDBusMethodInvocation* call, gpointer) {
  std::string m = method;
  if (m == "GetCapabilities") {
    const gchar* caps[] = {"body", "icon-static", nullptr};
    g_dbus_method_invocation_return_value(call, g_variant_new("(^as)", caps));
  } else if (m == "GetServerInformation") {
    g_dbus_method_invocation_return_value(
        call, g_variant_new("(ssss)", "test-notification-server", "ironpost-tests", "1", "1.2"));
  } else if (m == "Notify") {
    const gchar *app, *icon, *summary, *body;
    guint replaces;
    GVariant *actions, *hints;
    gint timeout;
    // The & formats borrow strings that live inside params, while the @ formats hand out new
    // references, which are released below.
    g_variant_get(params, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                  &actions, &hints, &timeout);
    // Stays null when the hint is missing or isn't a string, and Quote then writes "".
    const gchar* channel = nullptr;
    g_variant_lookup(hints, "x-ironpost-channel", "&s", &channel);
    // Normal urgency, kept when the sender gives no urgency hint of byte type.
    guchar urgency = 1;
    g_variant_lookup(hints, "urgency", "y", &urgency);
    guint id = g_next++;
    // Written before the reply, so a sender that has its id back can already find the line in the
    // file.
    Write("{\"call\": \"Notify\", \"id\": " + std::to_string(id) + ", \"app\": " + Quote(app) +
          ", \"summary\": " + Quote(summary) + ", \"body\": " + Quote(body) +
          ", \"icon\": " + Quote(icon) + ", \"channel\": " + Quote(channel) +
          ", \"urgency\": " + std::to_string(urgency) + "}");
    g_variant_unref(actions);
    g_variant_unref(hints);
    g_dbus_method_invocation_return_value(call, g_variant_new("(u)", id));
  } else if (m == "CloseNotification") {
    guint id = 0;
    g_variant_get(params, "(u)", &id);
    Write("{\"call\": \"CloseNotification\", \"id\": " + std::to_string(id) + "}");
    // A null value sends an empty reply, which suits a method without out arguments.
    g_dbus_method_invocation_return_value(call, nullptr);
  } else {
    g_dbus_method_invocation_return_dbus_error(call, "org.freedesktop.DBus.Error.UnknownMethod",
                                               "unknown method");
  }
}

// The two nulls are the property getter and setter; the interface declares no properties.
const GDBusInterfaceVTable kVTable = {OnCall, nullptr, nullptr, {}};

}  // namespace

// Returns 2 for bad arguments or an output file that can't be opened, 3 without a session bus, and
// 0 once the loop ends.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_FILE\n", argv[0]);
    return 2;
  }
  // Appends, so lines from an earlier run on the same file are kept.
  g_out = std::fopen(argv[1], "a");
  if (!g_out) return 2;
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::fprintf(stderr, "no session bus: %s\n", error->message);
    return 3;
  }
  // By default GLib ends the process when the session bus closes. With that off, the closed
  // handler below stops the loop and main returns normally.
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  // Registered before the name is requested, so a client that sees the name owned finds the object
  // there.
  g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0],
                                    &kVTable, nullptr, nullptr, nullptr);
  g_loop = g_main_loop_new(nullptr, FALSE);
  g_signal_connect(bus, "closed", G_CALLBACK(+[](GDBusConnection*, gboolean, GError*, gpointer) {
                     g_main_loop_quit(g_loop);
                   }),
                   nullptr);
  // Both callbacks arrive through the main loop. The second also runs when the name can't be had,
  // for example because another server holds it; the program then ends without a ready line.
  g_bus_own_name_on_connection(
      bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
      +[](GDBusConnection*, const gchar*, gpointer) { Write("{\"ready\": true}"); },
      +[](GDBusConnection*, const gchar*, gpointer) { g_main_loop_quit(g_loop); }, nullptr,
      nullptr);
  g_main_loop_run(g_loop);
  return 0;
}
