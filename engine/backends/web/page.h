// The functions of the page (page_library.js) that the browser backend calls. Texts are UTF-8.
#pragma once

extern "C" {
// Storage: the browser's IndexedDB mounted on `folder`, read in once (see storageState).
void web_mount_storage(const char* folder);
// 0 while the first read is under way, 1 once the files are in (or storage was refused).
int web_storage_ready();
// Writes the folder's files to the browser's storage (after every save).
void web_flush_storage();

// The page's dialog over the game; the answer comes back through web_alert_answered.
void web_show_alert(int id, const char* title, const char* message, const char* buttonsJson);
void web_close_alert(int id);
// A link the browser opens; 0 when the browser cannot open that kind of address.
int web_open_link(const char* address);
// The guide's page in a frame over a rectangle of the canvas, in the canvas's own pixels.
void web_show_frame(const char* address, double x, double y, double w, double h);
void web_close_frame();

// The browser's Back: how many came since the last call.
int web_take_history_backs();
// After a Back the game claimed: the next Back comes to the game again.
void web_rearm_history();
// After a Back nobody claimed: the page goes back as the browser would.
void web_leave_history();

// Pictures: the page fetches them by scene; a scene is ready when its files are in.
void web_begin_assets(const char* variantSuffix, const char* platform);
int web_scene_ready(const char* scene);
void web_scene_shown(const char* scene);
// 1 once (then 0) when files that could not be fetched without a network have come since.
int web_take_late_files();
// Whether the page wants the engine's event log on the console (its tests read it there).
int web_log_wanted();
// The first frame is on the canvas: the page takes its progress bar away.
void web_first_frame();

// navigator.userAgent and navigator.maxTouchPoints, for the platform.
char* web_user_agent();
int web_max_touch_points();
}
