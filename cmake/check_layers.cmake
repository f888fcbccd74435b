# The layering check: every game folder stands on a layer, and a file includes only headers of its
# own part and of parts on lower layers; a game folder's *_internal.h only from that folder. The build
# fails on an include that breaks this, naming the include and the rule. With REPORT=ON it also prints the include graph:
# the parts with their layers, the includes between parts, and the circles between modules
# (a module is a header and its .cpp), each of which lies inside one part.
#
#   cmake -DSOURCE_DIR=<tree> [-DREPORT=ON] -P cmake/check_layers.cmake
#
# The order is written down in README.md (Layout); change both together.

# The parts, bottom first: each is one folder, standing on the layer of its place in the list, and
# one static library, linked in this order. A file belongs to the part of its folder.
set(parts platform core text db stage usa script menus extras saves app tools)

# The part (its name, "folder/") and layer of path; "" when path lies in no part.
function(part_of path part_out layer_out)
  string(REGEX REPLACE "/.*" "" folder "${path}")
  list(FIND parts "${folder}" layer)
  if(layer EQUAL -1 OR NOT path MATCHES "/")
    set(${part_out} "" PARENT_SCOPE)
    set(${layer_out} "" PARENT_SCOPE)
  else()
    set(${part_out} "${folder}/" PARENT_SCOPE)
    set(${layer_out} "${layer}" PARENT_SCOPE)
  endif()
endfunction()

# The parts below a layer, for the failure message.
function(parts_below layer out)
  set(names "")
  foreach(folder ${parts})
    list(FIND parts "${folder}" l)
    if(l LESS layer)
      list(APPEND names "${folder}/")
    endif()
  endforeach()
  if(names)
    string(REPLACE ";" ", " names "${names}")
  else()
    set(names "none")
  endif()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

set(globs "")
foreach(folder ${parts})
  list(APPEND globs ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
endforeach()
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${globs})
list(SORT sources)

set(broken "")
set(edges "")        # "from-module>to-module", modules of different files
set(modules "")
set(cross_count 0)   # includes between parts
foreach(f ${sources})
  part_of("${f}" part layer)
  string(REGEX REPLACE "\\.(h|cpp)$" "" from_module "${f}")
  list(APPEND modules "${from_module}")
  file(STRINGS ${SOURCE_DIR}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(l ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${l}")
    if(NOT EXISTS ${SOURCE_DIR}/${inc})
      continue()  # a header beside the file or of a library: not part of the tree's layers
    endif()
    string(REGEX REPLACE "\\.(h|cpp)$" "" to_module "${inc}")
    if(NOT to_module STREQUAL from_module)
      list(APPEND edges "${from_module}>${to_module}")
    endif()
    part_of("${inc}" inc_part inc_layer)
    if(inc_part STREQUAL part)
      continue()
    endif()
    # (platform/'s internal header also serves the scenario writer's tool, which reads archives
    # and measures text as the game does.)
    if(inc MATCHES "_internal\\.h$" AND NOT inc_part STREQUAL "platform/")
      string(CONCAT b "${f} includes \"${inc}\": a folder's internal header (its records' write "
        "access, what its modules share) is included only by that folder, ${inc_part}; read "
        "through the folder's const views and functions instead")
      list(APPEND broken "${b}")
      continue()
    endif()
    math(EXPR cross_count "${cross_count} + 1")
    if(inc_layer LESS layer)
      continue()
    endif()
    parts_below(${layer} below)
    if(inc_layer EQUAL layer)
      set(why "${inc_part} stands beside it on layer ${layer}, and parts side by side do not include each other")
    else()
      set(why "${inc_part} is on layer ${inc_layer}, above it")
    endif()
    string(CONCAT b "${f} includes \"${inc}\": ${part} (layer ${layer}) includes only its own "
      "headers and the parts below it (${below}), and ${why}")
    list(APPEND broken "${b}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES modules)
list(REMOVE_DUPLICATES edges)

if(broken)
  set(msg "")
  foreach(b ${broken})
    string(APPEND msg "\n  ${b}")
  endforeach()
  message(FATAL_ERROR
    "Includes that break the layers (platform <- core <- text <- db <- stage <- usa <- script <- "
    "menus <- extras <- saves <- app <- tools; README.md, Layout):"
    "${msg}\nMove the code to the part that may include it, or reach the higher part through "
    "what it registers (core/scene.h: askForTitle, askForProgramEnd).")
endif()

if(NOT REPORT)
  return()
endif()

# --- The report --------------------------------------------------------------------------------

# One line of the report on standard output.
function(report line)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${line}")
endfunction()

report("Parts and their layers (bottom first):")
foreach(folder ${parts})
  list(FIND parts "${folder}" layer)
  if(layer LESS 10)
    set(layer " ${layer}")
  endif()
  report("  ${layer}  ${folder}/")
endforeach()
list(LENGTH sources nfiles)
list(LENGTH modules nmodules)
report("Files: ${nfiles}, modules: ${nmodules}, includes between parts: ${cross_count}, none of them upwards.")

# Circles: the modules that reach each other. Every include between parts points down, so a circle
# lies inside one part. The reachability is computed inside each part.
function(group_of module out)
  part_of("${module}.h" p l)
  set(${out} "${p}" PARENT_SCOPE)
endfunction()

set(groups "")
foreach(m ${modules})
  group_of("${m}" g)
  string(MAKE_C_IDENTIFIER "${g}" gid)
  list(APPEND members_${gid} "${m}")
  list(APPEND groups "${g}")
endforeach()
list(REMOVE_DUPLICATES groups)

set(circles 0)
foreach(g ${groups})
  string(MAKE_C_IDENTIFIER "${g}" gid)
  set(members ${members_${gid}})
  # Edges inside the group.
  foreach(m ${members})
    string(MAKE_C_IDENTIFIER "${m}" mid)
    set(out_${mid} "")
  endforeach()
  foreach(e ${edges})
    string(REPLACE ">" ";" ft "${e}")
    list(GET ft 0 from)
    list(GET ft 1 to)
    list(FIND members "${from}" fi)
    list(FIND members "${to}" ti)
    if(fi GREATER -1 AND ti GREATER -1)
      string(MAKE_C_IDENTIFIER "${from}" fid)
      list(APPEND out_${fid} "${to}")
    endif()
  endforeach()
  # What each module reaches.
  foreach(m ${members})
    string(MAKE_C_IDENTIFIER "${m}" mid)
    set(seen "")
    set(todo ${out_${mid}})
    while(todo)
      list(POP_FRONT todo n)
      list(FIND seen "${n}" k)
      if(k EQUAL -1)
        list(APPEND seen "${n}")
        string(MAKE_C_IDENTIFIER "${n}" nid)
        list(APPEND todo ${out_${nid}})
      endif()
    endwhile()
    set(reach_${mid} ${seen})
  endforeach()
  # Modules that reach each other form one circle.
  set(done "")
  foreach(m ${members})
    list(FIND done "${m}" k)
    if(NOT k EQUAL -1)
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${m}" mid)
    set(circle "${m}")
    foreach(n ${reach_${mid}})
      if(n STREQUAL m)
        continue()
      endif()
      string(MAKE_C_IDENTIFIER "${n}" nid)
      list(FIND reach_${nid} "${m}" back)
      if(back GREATER -1)
        list(APPEND circle "${n}")
      endif()
    endforeach()
    list(LENGTH circle size)
    list(APPEND done ${circle})
    if(size GREATER 1)
      math(EXPR circles "${circles} + 1")
      string(REPLACE ";" ", " shown "${circle}")
      report("Circle inside ${g}: ${shown}")
    endif()
  endforeach()
endforeach()
report("Circles between modules: ${circles}, each inside one part; none between parts.")
