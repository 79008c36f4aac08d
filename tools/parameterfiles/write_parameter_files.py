#!/usr/bin/env python3
"""Writes the indicator parameter files that ship in install/exp and, as the
parameter sheet's restorable defaults, in install/exp/default: 32-bit
little-endian integers, no header, in each file's value order."""
import pathlib
import struct

# Values in file order. k_line.ar: six periods (0 = line off), six averaging
# kinds (0 simple), six prices (3 close). macd_type.ar: signal, short, long.
PARAMETERS = {
    "k_line.ar": [5, 10, 20, 60, 120, 0] + [0] * 6 + [3] * 6,
    "macd_type.ar": [9, 12, 26],
    "volume_type.ar": [5, 10],
    "cash_type.ar": [5, 10],
    "dmi_type.ar": [14],
    "rsi_type.ar": [6, 12, 24],
    "vrsi_type.ar": [6, 12],
    "mtm_type.ar": [12, 6],
    "wms_type.ar": [10, 6],
    "kdj_type.ar": [9, 3, 3],
    "kd_type.ar": [9, 3, 3],
    "bias_type.ar": [6, 12],
    "blj_type.ar": [20, 2],
    "bljtd_type.ar": [20, 2],
    "bb_type.ar": [20, 2],
    "psy_type.ar": [12, 24],
    "ar_br_type.ar": [26, 26],
    "ma_bias_price.ar": [3, 6, 6, 12],
    "ma_bias_volume.ar": [3, 6, 6, 12],
    "osc_type.ar": [9],
    "ami_type.ar": [9],
    "sm_type.ar": [9],
    "vr_type.ar": [20, 30],
    "dbv_type.ar": [20, 30],
    "bbi_type.ar": [24, 24],
    "sar_type.ar": [10],
    "dk_type.ar": [5, 10],
    "mass_type.ar": [27],
    "mike_type.ar": [10],
    "cho_type.ar": [2, 3],
}


def main():
    root = pathlib.Path(__file__).resolve().parents[2] / "install" / "exp"
    for folder in (root, root / "default"):
        folder.mkdir(parents=True, exist_ok=True)
        for name, values in PARAMETERS.items():
            (folder / name).write_bytes(struct.pack("<%di" % len(values), *values))


if __name__ == "__main__":
    main()
