/*
 * Asks GIO whether any application is recommended for text/html, then frees the list.
 */
#include "platform/shell/HtmlHandler.h"

#include <gio/gio.h>

bool DesktopHasHtmlHandler() {
  GList* handlers = g_app_info_get_recommended_for_type("text/html");
  const bool any = handlers != nullptr;
  g_list_free_full(handlers, g_object_unref);
  return any;
}
