/*
 * Looks the hero up through the reference at each call, caching nothing.
 */
#include "units/zuva_vehicle_body.h"

#include "units/zuva_controller.h"

AbstractUnit* ZuvaVehicleBody::GetAbstractUnit() { return zuvaController.Get(); }
