#include "gui/app/list/image_lists.h"

#include <utility>

namespace bvlc {

namespace {

constexpr QSize GridIconSize(16, 16);

void addAll(SvgImageList& list, std::initializer_list<std::pair<const char*, const char*>> items) {
    for (const auto& [name, file] : items)
        list.add(QString::fromLatin1(name), QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file)));
}

} // namespace

ImageLists::ImageLists()
    : menuIconImageList(GridIconSize), linkStatusImageList(GridIconSize),
      hostSupportedImageList(GridIconSize), statusBarIconImageList(QSize(11, 11)) {
    addAll(menuIconImageList, {{"directory_sync_2", "check_green"},
                               {"directory_sync_2", "check_grey"},
                               {"content-copy2", "copy"},
                               {"content-paste2", "paste"},
                               {"content-cut2", "cut"},
                               {"remove-outline3", "remove"},
                               {"link-variant2", "link"}});
    addAll(linkStatusImageList, {{"remove-outline2", "status_dead"},
                                 {"check", "status_ok"},
                                 {"server-network-offline3", "status_server_error"},
                                 {"Ping1", "ping1"},
                                 {"Ping2", "ping2"},
                                 {"Ping3", "ping3"},
                                 {"Ping4", "ping4"},
                                 {"Ping5", "ping5"},
                                 {"timer-cancel-outline", "status_timed_out"},
                                 {"questionmark", "status_unknown"},
                                 {"history", "status_try_later"}});
    addAll(hostSupportedImageList, {{"eye-check-outline", "host_supported_mid"},
                                    {"eye-unknown-outline", "host_unknown_mid"},
                                    {"eye-remove-outline", "host_unsupported_mid"},
                                    {"eye-check-outline_bright", "host_supported_bright"},
                                    {"eye-unknown-outline_bright", "host_unknown_bright"},
                                    {"eye-remove-outline_bright", "host_unsupported_bright"},
                                    {"eye-check-outline_dark", "host_supported_dark"},
                                    {"eye-unknown-outline_dark", "host_unknown_dark"},
                                    {"eye-remove-outline_dark", "host_unsupported_dark"}});
    hostSupportedImageList.setOpacity(180);
    // The first four entries give the link states a small form for the status bar.
    addAll(statusBarIconImageList, {{"check", "status_ok"},
                                    {"remove-outline2", "status_dead"},
                                    {"server-network-offline3", "status_server_error"},
                                    {"timer-cancel-outline", "status_timed_out"},
                                    {"web2", "web"},
                                    {"web-off2", "web_off"}});
    statusBarIconImageList.setOpacity(180);
}

} // namespace bvlc
