#include "gridref/GridDatum.h"

#include <proj.h>

#include <cmath>

namespace mera {

namespace {

// PROJ objects are not shared between threads, so each thread builds its own on first use.
class Transform {
public:
    Transform()
    {
        m_context = proj_context_create();
        proj_log_level(m_context, PJ_LOG_NONE);
        // A reference must never reach the internet, whatever PROJ_NETWORK says.
        proj_context_set_enable_network(m_context, 0);
        m_operation = bestOperation();
        if (!m_operation) {
            const int error = proj_context_errno(m_context);
            m_info.name = error ? QString::fromUtf8(proj_context_errno_string(m_context, error))
                                : QStringLiteral("no transformation from OSGB36 to WGS84 found");
            return;
        }
        m_info.available = true;
        m_info.name = QString::fromUtf8(proj_get_name(m_operation));
        m_info.accuracyMetres = proj_coordoperation_get_accuracy(m_context, m_operation);
    }
    ~Transform()
    {
        proj_destroy(m_operation);
        proj_context_destroy(m_context);
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const DatumChange& info() const { return m_info; }

    std::optional<LatLon> convert(GridPoint point) const
    {
        if (!m_operation)
            return std::nullopt;
        // EPSG:27700 takes easting, northing; EPSG:4326 gives latitude, longitude.
        const PJ_COORD out = proj_trans(m_operation, PJ_FWD, proj_coord(point.easting, point.northing, 0, 0));
        if (!std::isfinite(out.v[0]) || !std::isfinite(out.v[1]))
            return std::nullopt;
        return LatLon{out.v[0], out.v[1]};
    }

private:
    // The operation PROJ ranks first for the recording area among those it can run here: what cs2cs
    // would use there, chosen once so that no conversion pays for the choice.
    PJ* bestOperation() const
    {
        PJ* source = proj_create(m_context, "EPSG:27700");
        PJ* target = proj_create(m_context, "EPSG:4326");
        PJ_OPERATION_FACTORY_CONTEXT* factory = proj_create_operation_factory_context(m_context, nullptr);
        PJ* chosen = nullptr;
        if (source && target && factory) {
            proj_operation_factory_context_set_area_of_interest(m_context, factory, -2.5, 51.6, 0.5, 53.7);
            proj_operation_factory_context_set_spatial_criterion(m_context, factory,
                                                                 PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
            proj_operation_factory_context_set_grid_availability_use(
                m_context, factory, PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID);
            if (PJ_OBJ_LIST* operations = proj_create_operations(m_context, source, target, factory)) {
                const int count = proj_list_get_count(operations);
                for (int i = 0; i < count && !chosen; ++i) {
                    PJ* candidate = proj_list_get(m_context, operations, i);
                    if (candidate && proj_coordoperation_is_instantiable(m_context, candidate))
                        chosen = candidate;
                    else
                        proj_destroy(candidate);
                }
                proj_list_destroy(operations);
            }
        }
        proj_operation_factory_context_destroy(factory);
        proj_destroy(target);
        proj_destroy(source);
        return chosen;
    }

    PJ_CONTEXT* m_context = nullptr;
    PJ* m_operation = nullptr;
    DatumChange m_info;
};

const Transform& transform()
{
    thread_local const Transform instance;
    return instance;
}

} // namespace

const DatumChange& datumChange()
{
    return transform().info();
}

std::optional<LatLon> nationalGridToWgs84(GridPoint point)
{
    return transform().convert(point);
}

} // namespace mera
