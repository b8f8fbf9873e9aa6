# The build enforces the arrows between rooms: a source of a room reaches only the rooms its
# library links. Each row below compiles one file of <room> that includes <header>, as a target
# built only by its test; a forbidden arrow must fail for want of the header, an allowed one
# must compile (so a broken set-up cannot pass the forbidden rows by failing everything).
#   name                 room library  room    header                           allowed
set(_arrow_cases
  "platform_to_vtlink    vtplatform    platform vtlink/vtlink.h                 NO"
  "platform_to_ui        vtplatform    platform ui/form.h                       NO"
  "vtlink_to_platform    vtlink        vtlink   platform/loop.h                 YES"
  "vtlink_to_ui          vtlink        vtlink   ui/form.h                       NO"
  "vtlink_to_adapters    vtlink        vtlink   adapters/ascii_protocol.h       NO"
  "vtlink_to_shared      vtlink        vtlink   shared/port_discovery.h         NO"
  "vtlink_to_sim         vtlink        vtlink   sim/adapter.h                   NO"
  "adapters_to_platform  vtadapters    adapters platform/loop.h                 YES"
  "adapters_to_vtlink    vtadapters    adapters vtlink/vtlink.h                 YES"
  "adapters_to_ui        vtadapters    adapters ui/form.h                       NO"
  "adapters_to_shared    vtadapters    adapters shared/port_discovery.h         NO"
  "adapters_to_sim       vtadapters    adapters sim/adapter.h                   NO"
  "adapters_to_msgcenter vtadapters    adapters msgcenter/rules/command_line.h  NO"
  "adapters_to_vtbus     vtadapters    adapters vtbus/vtbus.h                   NO"
  "lists_to_platform     vtlists       lists    platform/status.h               YES"
  "lists_to_adapters     vtlists       lists    adapters/hex_text.h             NO"
  "lists_to_vtlink       vtlists       lists    vtlink/vtlink.h                 NO"
  "lists_to_ui           vtlists       lists    ui/form.h                       NO"
  "lists_to_sim          vtlists       lists    sim/adapter.h                   NO"
  "lists_to_msgcenter    vtlists       lists    msgcenter/rules/command_line.h  NO"
  "lists_to_vtbus        vtlists       lists    vtbus/vtbus.h                   NO"
  "vtbus_to_lists        vtbus_core    vtbus    lists/list_file.h               YES"
  "vtbus_to_adapters     vtbus_core    vtbus    adapters/ascii_link.h           YES"
  "vtbus_to_vtlink       vtbus_core    vtbus    vtlink/vtlink.h                 YES"
  "vtbus_to_platform     vtbus_core    vtbus    platform/loop.h                 YES"
  "vtbus_to_ui           vtbus_core    vtbus    ui/form.h                       NO"
  "vtbus_to_shared       vtbus_core    vtbus    shared/port_discovery.h         NO"
  "vtbus_to_sim          vtbus_core    vtbus    sim/adapter.h                   NO"
  "vtbus_to_msgcenter    vtbus_core    vtbus    msgcenter/rules/command_line.h  NO"
  "tools_to_vtbus        vantor_cli    tools    vtbus/vtbus.h                   YES"
  "tools_to_adapters     vantor_cli    tools    adapters/ascii_protocol.h       NO"
  "tools_to_vtlink       vantor_cli    tools    vtlink/vtlink.h                 NO"
  "tools_to_platform     vantor_cli    tools    platform/loop.h                 NO"
  "ui_to_platform        vtui          ui       platform/loop.h                 YES"
  "ui_to_vtlink          vtui          ui       vtlink/vtlink.h                 NO"
  "ui_to_adapters        vtui          ui       adapters/ascii_protocol.h       NO"
  "ui_to_shared          vtui          ui       shared/var_clk_select_form.h    NO"
  "ui_to_qt_backend      vtui          ui       ui/qt/qt_backend.h              NO"
  "shared_to_ui          vtshared      shared   ui/form.h                       YES"
  "shared_to_adapters    vtshared      shared   adapters/ascii_protocol.h       YES"
  "shared_to_vtlink      vtshared      shared   vtlink/vtlink.h                 YES"
  "shared_to_qt_backend  vtshared      shared   ui/qt/render.h                  NO"
  "shared_to_sim         vtshared      shared   sim/adapter.h                   NO"
  "shared_to_msgcenter   vtshared      shared   msgcenter/rules/command_line.h  NO"
  "msgcenter_rules_to_lists    msgcenter_rules msgcenter/rules lists/list_file.h         YES"
  "msgcenter_rules_to_adapters msgcenter_rules msgcenter/rules adapters/ascii_protocol.h YES"
  "msgcenter_rules_to_vtlink   msgcenter_rules msgcenter/rules vtlink/vtlink.h           YES"
  "msgcenter_rules_to_ui       msgcenter_rules msgcenter/rules ui/form.h                 NO"
  "msgcenter_rules_to_shared   msgcenter_rules msgcenter/rules shared/port_discovery.h   NO"
  "msgcenter_rules_to_windows  msgcenter_rules msgcenter/rules msgcenter/main_window.h   NO"
  "msgcenter_rules_to_sim      msgcenter_rules msgcenter/rules sim/adapter.h             NO"
  "msgcenter_to_shared   msgcenter_forms msgcenter shared/port_discovery.h      YES"
  "msgcenter_to_rules    msgcenter_forms msgcenter msgcenter/rules/list_file.h  YES"
  "msgcenter_to_sim      msgcenter_forms msgcenter sim/adapter.h                NO"
  "sim_to_platform       vtsim         sim      platform/loop.h                 YES"
  "sim_to_vtlink         vtsim         sim      vtlink/vtlink.h                 NO"
  "sim_to_ui             vtsim         sim      ui/form.h                       NO"
  "sim_to_adapters       vtsim         sim      adapters/com_thread.h           NO"
  "sim_to_shared         vtsim         sim      shared/port_discovery.h         NO"
  "sim_to_lists          vtsim         sim      lists/list_file.h               NO")
if(VANTOR_WITH_QT)
  list(APPEND _arrow_cases
    "qt_backend_to_ui     vtui_qt       ui/qt    ui/form.h                       YES"
    "qt_backend_to_shared vtui_qt       ui/qt    shared/var_clk_select_form.h    NO"
    "qt_backend_to_adapters vtui_qt     ui/qt    adapters/ascii_protocol.h       NO")
endif()

foreach(row IN LISTS _arrow_cases)
  string(REGEX REPLACE " +" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 1 library)
  list(GET row 2 room)
  list(GET row 3 header)
  list(GET row 4 allowed)
  set(source ${PROJECT_BINARY_DIR}/arrow_checks/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
  add_library(arrow_${name} OBJECT EXCLUDE_FROM_ALL ${source})
  vantor_room_target(arrow_${name} ${room})
  target_link_libraries(arrow_${name} PRIVATE ${library})
  if(allowed)
    set(expected "")
  else()
    string(REPLACE "." "\\." expected "${header}")
    set(expected "${expected}'?:? (No such file|file not found)")
  endif()
  vantor_add_test(arrow_${name} LABEL build TIMEOUT 120
    COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target arrow_${name}
    PASS_REGULAR_EXPRESSION "${expected}")
  # One build of the tree at a time.
  set_tests_properties(arrow_${name} PROPERTIES RESOURCE_LOCK build_tree)
endforeach()
