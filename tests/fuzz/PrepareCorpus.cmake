# Makes a fresh working corpus CORPUS from the committed seeds SEEDS (cmake -DSEEDS=... -DCORPUS=... -P this file).
file(REMOVE_RECURSE "${CORPUS}")
file(MAKE_DIRECTORY "${CORPUS}")
file(GLOB seeds "${SEEDS}/*")
if(seeds)
    file(COPY ${seeds} DESTINATION "${CORPUS}")
endif()
