// The exchange list reader.
#pragma once
